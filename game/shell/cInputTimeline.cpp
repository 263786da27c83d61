/*
 * Turns text lines into steps ordered by frame and plays them into playerinput as the frames go
 * by. Parse takes a whole text at once, while Exchange takes a batch before each frame from a live
 * stream; both rely on ParseLine and leave the steps from m_next on sorted. Feed moves m_next
 * forward, so a frame's Exchange must come before its Feed. ShotsOf only reads the list and does
 * not depend on m_next.
 */
#include "shell/cInputTimeline.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "foundation/Log.h"
#include "shell/PlayerInput.h"

namespace {

constexpr long kTimelineLastFrame = 100000000;
constexpr long kTimelineCoordinateLimit = 10000;
// A driver's line; a longer one is a fault of the driver, not a line to keep
// growing.
constexpr size_t kLiveLineLimit = 4096;

// End means that nothing at all was read. A last line without a newline still comes back as Line,
// and End follows on the next call.
enum class eLineRead { Line, End, TooLong };

// One line without its newline; stops reading past the limit.
eLineRead ReadLiveLine(std::istream& in, std::string& line) {
  line.clear();
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') return eLineRead::Line;
    // Tested before the byte is added, so a line of exactly 4096 bytes passes and the next byte
    // that is not a newline gives TooLong. The rest of that line stays unread in the stream.
    if (line.size() == kLiveLineLimit) return eLineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  return line.empty() ? eLineRead::End : eLineRead::Line;
}

// The carriage return counts as blank, so lines ending in CR LF read the same as those ending in
// LF.
std::string TrimTimelineText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A whole decimal number, or hexadecimal after "0x" when allowed.
bool ReadTimelineNumber(const std::string& word, bool hexAllowed, long& out) {
  // "0x" alone is not taken as hexadecimal; it is read as decimal, stops at the "x" and is
  // refused.
  const bool hex = hexAllowed && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  const char* start = word.c_str() + (hex ? 2 : 0);
  // strtol would skip leading blanks and would turn an empty string into 0 with nothing left over,
  // so both are refused first.
  if (*start == '\0' || std::isspace(static_cast<unsigned char>(*start))) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtol(start, &end, hex ? 16 : 10);
  // errno catches a value too large for long, and the end test catches trailing characters such as
  // the "a" of "12a". A minus sign is accepted, so the callers check the range.
  return errno == 0 && *end == '\0';
}

}  // namespace

bool cInputTimeline::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    m_error = path + ": cannot be read (" + std::strerror(errno) + ")";
    DK_ERROR("%s", m_error.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Parse only stores its error, so the logging is done here.
  if (Parse(text.str(), path)) return true;
  DK_ERROR("%s", m_error.c_str());
  return false;
}

bool cInputTimeline::Fail(const std::string& what) {
  m_error = m_fileName + ":" + std::to_string(m_lineNumber) + ": " + what;
  return false;
}

bool cInputTimeline::Parse(const std::string& text, const std::string& fileName) {
  m_steps.clear();
  m_next = 0;
  m_fileName = fileName;
  m_lineNumber = 0;
  m_lastFrame = 0;
  m_firstFrame = 0;
  m_error.clear();
  // Parsing a text also ends a live session.
  m_in = nullptr;
  std::istringstream lines(text);
  std::string line;
  std::vector<sStep> steps;
  while (std::getline(lines, line)) {
    ++m_lineNumber;
    const size_t comment = line.find('#');
    // Cut before the verb is known, so neither typed text nor a shot's file name can contain "#".
    if (comment != std::string::npos) line.erase(comment);
    if (TrimTimelineText(line).empty()) continue;
    if (!ParseLine(line, steps)) {
      m_steps.clear();
      return false;
    }
  }
  // Releases that follow in the next frame stay ahead of that frame's lines.
  std::stable_sort(steps.begin(), steps.end(), [](const sStep& a, const sStep& b) { return a.frame < b.frame; });
  m_steps = std::move(steps);
  return true;
}

// Checks everything a line needs before adding its first step, so a refused line leaves out
// unchanged. One line can add up to three steps.
bool cInputTimeline::ParseLine(const std::string& line, std::vector<sStep>& out) {
  std::istringstream words(line);
  std::string frameWord, verb;
  words >> frameWord >> verb;
  long frame = 0;
  if (!ReadTimelineNumber(frameWord, false, frame)) return Fail("\"" + frameWord + "\" is not a frame number");
  if (frame < 0 || frame > kTimelineLastFrame)
    return Fail("frame " + frameWord + " is outside 0.." + std::to_string(kTimelineLastFrame));
  if (frame < m_firstFrame)
    return Fail("frame " + frameWord + " is before the running frame " + std::to_string(m_firstFrame));
  // Only the frames written in the lines count here. The release that a click adds for the next
  // frame does not, so a click in frame 10 may be followed by another line for frame 10.
  if (frame < m_lastFrame)
    return Fail("frame " + frameWord + " goes back (the line before is frame " + std::to_string(m_lastFrame) + ")");
  m_lastFrame = static_cast<int>(frame);
  const std::streampos afterVerb = words.tellg();
  // tellg gives -1 when the verb ended the line, which means there is no rest. The rest keeps its
  // inner spaces for "text" and "shot", while args holds the same part split into words.
  const std::string rest = afterVerb < 0 ? std::string() : TrimTimelineText(line.substr(size_t(afterVerb)));
  std::vector<std::string> args;
  for (std::string word; words >> word;) args.push_back(word);

  // Fail returns false, so these helpers store the message and give the result in one expression.
  auto wants = [&](size_t count, const char* what) {
    return args.size() == count ? true : Fail("\"" + verb + "\" wants " + what);
  };
  auto number = [&](const std::string& word, long lo, long hi, const char* name, bool hex, int& value) {
    long n = 0;
    if (!ReadTimelineNumber(word, hex, n)) return Fail("\"" + word + "\" is not a number");
    if (n < lo || n > hi)
      return Fail(std::string(name) + " " + word + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    value = static_cast<int>(n);
    return true;
  };
  auto point = [&](sStep& step) {
    // The count is checked first because the next two operands index args.
    return wants(2, "X Y") &&
           number(args[0], -kTimelineCoordinateLimit, kTimelineCoordinateLimit, "coordinate", false, step.a) &&
           number(args[1], -kTimelineCoordinateLimit, kTimelineCoordinateLimit, "coordinate", false, step.b);
  };
  auto push = [&](eAction action, int a, bool down, int frameOffset = 0) {
    sStep step;
    step.frame = static_cast<int>(frame) + frameOffset;
    step.action = action;
    step.a = a;
    step.down = down;
    out.push_back(step);
  };

  sStep step;
  step.frame = static_cast<int>(frame);
  if (verb == "move" || verb == "click") {
    if (!point(step)) return false;
    step.action = eAction::Move;
    out.push_back(step);
    if (verb == "click") {
      // "10 click 5 6" becomes a move and a press in frame 10 and a release in frame 11. A later
      // line for frame 10 is then added behind that release, which is why the callers sort the
      // steps by frame.
      push(eAction::Button, playerinput::kLeftButton, true);
      push(eAction::Button, playerinput::kLeftButton, false, 1);
    }
  } else if (verb == "down" || verb == "up" || verb == "rdown" || verb == "rup") {
    if (!wants(0, "no arguments")) return false;
    const int button = verb[0] == 'r' ? playerinput::kRightButton : playerinput::kLeftButton;
    push(eAction::Button, button, verb == "down" || verb == "rdown");
  } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
    int code = 0;
    if (!wants(1, "a scan code") || !number(args[0], 1, 255, "scan code", true, code)) return false;
    if (verb != "keyup") push(eAction::Key, code, true);
    // "5 key 28" gives a press in frame 5 and a release in frame 6; "5 keyup 28" gives only a
    // release, in frame 5 itself.
    if (verb != "keydown") push(eAction::Key, code, false, verb == "key" ? 1 : 0);
  } else if (verb == "text" || verb == "shot") {
    if (rest.empty()) return Fail("\"" + verb + "\" wants " + (verb == "text" ? "text" : "a file name"));
    step.action = verb == "text" ? eAction::Text : eAction::Shot;
    step.text = rest;
    out.push_back(step);
  } else if (verb == "close") {
    if (!wants(0, "no arguments")) return false;
    step.action = eAction::Close;
    out.push_back(step);
  } else {
    return Fail(verb.empty() ? std::string("a verb is missing") : "unknown verb \"" + verb + "\"");
  }
  return true;
}

// Only the addresses of the streams are kept, so both must outlive the live session. Nothing is
// read until the first Exchange.
void cInputTimeline::BeginLive(std::istream& in, std::ostream& out) {
  m_steps.clear();
  m_next = 0;
  m_fileName = "stdin";
  m_lineNumber = 0;
  m_lastFrame = 0;
  m_firstFrame = 0;
  m_error.clear();
  m_in = &in;
  m_out = &out;
}

bool cInputTimeline::Exchange(int frame, int sent) {
  // A timeline read from a file, or one whose input has ended, succeeds here without writing
  // anything.
  if (!m_in) return true;
  *m_out << "@frame " << frame << " sent " << sent << "\n" << std::flush;
  // Both limits restart with each batch. If the answer before frame 5 named frame 20, the answer
  // before frame 6 may still name frame 6.
  m_firstFrame = frame;
  m_lastFrame = frame;
  std::vector<sStep> steps;
  std::string line;
  for (;;) {
    const eLineRead read = ReadLiveLine(*m_in, line);
    // Lines read before the end are kept even without a closing "go", because the break leads to
    // the merge below.
    if (read == eLineRead::End) {
      // The driver is done: the run goes on by itself.
      m_in = nullptr;
      break;
    }
    ++m_lineNumber;
    if (read == eLineRead::TooLong) {
      // Dropping the stream ends live mode, so a later Exchange returns true at once; the failure
      // is reported by this one call. The lines already read in this batch are discarded.
      m_in = nullptr;
      return Fail("the line is longer than " + std::to_string(kLiveLineLimit) + " bytes");
    }
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    const std::string trimmed = TrimTimelineText(line);
    if (trimmed == "go") break;
    if (trimmed.empty()) continue;
    if (!ParseLine(line, steps)) {
      m_in = nullptr;
      return false;
    }
  }
  // Steps already waiting (a click's release) stay ahead of new ones of
  // their frame.
  m_steps.insert(m_steps.end(), steps.begin(), steps.end());
  // Sorting starts at m_next, so the steps already played keep their places and the index stays
  // valid.
  std::stable_sort(m_steps.begin() + static_cast<std::ptrdiff_t>(m_next), m_steps.end(),
                   [](const sStep& a, const sStep& b) { return a.frame < b.frame; });
  return true;
}

void cInputTimeline::Feed(int frame) {
  for (; m_next < m_steps.size() && m_steps[m_next].frame <= frame; ++m_next) {
    const sStep& step = m_steps[m_next];
    // Steps of a frame that was skipped are passed over without being sent: feeding 7 right after
    // 5 drops what was planned for frame 6, key and button releases included.
    if (step.frame < frame) continue;
    switch (step.action) {
      case eAction::Move: playerinput::MoveMouse(step.a, step.b); break;
      case eAction::Button: playerinput::MouseButton(step.a, step.down); break;
      case eAction::Key: playerinput::Key(step.a, step.down); break;
      case eAction::Text: playerinput::Text(step.text); break;
      case eAction::Close: playerinput::Close(); break;
      // A shot sends no input; the caller asks ShotsOf for the file names.
      case eAction::Shot: break;
    }
  }
}

// Scans the played steps too, so it gives the same answer before and after the frame's Feed.
std::vector<std::string> cInputTimeline::ShotsOf(int frame) const {
  std::vector<std::string> shots;
  for (const sStep& step : m_steps)
    if (step.frame == frame && step.action == eAction::Shot) shots.push_back(step.text);
  return shots;
}
