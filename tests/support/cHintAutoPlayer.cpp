/*
 * Runs the game as a child process and plays it in lockstep. For each "@frame" line on the child's
 * output, Run catches up with the link's messages, passes them to Hear, and sends back whatever
 * Answer produces, ended by "go". Hear only changes state: known points, queued clicks, the
 * location and the end frame. Answer turns that state into input lines through Act. Time is
 * counted in the game's frame numbers, and the first recorded failure makes Answer close the game.
 */
#include "support/cHintAutoPlayer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace testsupport {

namespace {

// Every byte of the text, or false (the game went away).
bool AutoPlaySendAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // A send may take only part of the text, so the loop resumes at `done`. MSG_NOSIGNAL turns a
    // vanished reader into an error return instead of SIGPIPE.
    const ssize_t sent = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

// One line without its line break, or false at the end.
bool AutoPlayReadLine(FILE* in, std::string& line) {
  line.clear();
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  // A last line without a line break still counts; a blank line in the middle returns true with
  // empty text.
  return !line.empty();
}

std::string AutoPlayPointText(const std::pair<int, int>& point) {
  return std::to_string(point.first) + " " + std::to_string(point.second);
}

}  // namespace

cHintAutoPlayer::cHintAutoPlayer(sAutoPlayOptions options) : m_options(std::move(options)) {}

std::pair<int, int> cHintAutoPlayer::ToPixel(double x, double y) {
  // The y axis flips, since scene y grows upwards: (-100.4, 50) becomes 411.6 and 334, so pixel
  // (412, 334).
  return {static_cast<int>(std::lround(512.0 + x)), static_cast<int>(std::lround(384.0 - y))};
}

sAutoPlayResult cHintAutoPlayer::Run() {
  // Only the result starts afresh. Points, clicks and ask counters keep their values, so each run
  // needs its own object.
  m_result = sAutoPlayResult();
  if (m_peer.Port() == 0) {
    m_result.failure = "the driver could not listen on 127.0.0.1";
    return m_result;
  }
  // The game's standard input is a socket, so that writing to a game that
  // went away raises no signal here.
  int input[2], output[2];
  // Close-on-exec matters here: dup2 clears the flag on descriptors 0 and 1 only, so the game does
  // not inherit the driver's ends and can see its input end.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) {
    m_result.failure = "no socket pair for the game's input";
    return m_result;
  }
  if (::pipe2(output, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    m_result.failure = "no pipe for the game's output";
    return m_result;
  }
  std::vector<std::string> args = {m_options.program};
  args.insert(args.end(), m_options.switches.begin(), m_options.switches.end());
  for (const char* word : {"-dev", "-autoplay"}) args.push_back(word);
  args.push_back(std::to_string(m_peer.Port()));
  args.push_back("-input");
  args.push_back("-");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The folder changes first, so a relative program or errors path is resolved inside it, while
    // the hints path is opened by the parent in its own folder. _exit leaves the stdio buffers
    // copied by fork unflushed.
    if (!m_options.folder.empty() && ::chdir(m_options.folder.c_str()) != 0) _exit(120);
    if (::dup2(input[1], 0) < 0 || ::dup2(output[1], 1) < 0) _exit(121);
    if (!m_options.errorsPath.empty()) {
      const int fd = ::open(m_options.errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || ::dup2(fd, 2) < 0) _exit(121);
    }
    for (const auto& [name, value] : m_options.environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(m_options.program.c_str(), argv.data());
    _exit(122);
  }
  ::close(input[1]);
  ::close(output[1]);
  const int toGame = input[0];
  FILE* fromGame = ::fdopen(output[0], "r");
  if (!m_options.hintsPath.empty()) m_hintsFile = std::fopen(m_options.hintsPath.c_str(), "w");

  std::string line;
  bool talking = pid > 0 && fromGame;
  while (talking && AutoPlayReadLine(fromGame, line)) {
    int frame = 0;
    size_t sent = 0;
    // Anything else on the game's output (a library's chatter) is not ours.
    if (std::sscanf(line.c_str(), "@frame %d sent %zu", &frame, &sent) != 2) continue;
    m_result.lastFrame = frame;
    if (!m_peer.IsConnected()) m_peer.Accept();
    // `sent` is a running total: with 7 sent and 5 received, this blocks until two more arrive.
    // Without a connection the wait fails at once.
    if (sent > m_peer.ReceivedCount() && !m_peer.AwaitMessages(sent))
      Fail(frame, "the link ended before the game's " + std::to_string(sent) + " messages came");
    // After a failure the messages are still taken but no longer change any state.
    for (const std::string& message : m_peer.TakeMessages())
      if (m_result.failure.empty()) Hear(message, frame);
    std::string answer = Answer(frame);
    answer += "go\n";
    talking = AutoPlaySendAll(toGame, answer);
  }
  ::close(toGame);
  if (fromGame) std::fclose(fromGame);
  // Both of the driver's ends are closed by now, so a game blocked on reading or writing them is
  // released before this wait.
  if (pid > 0) ::waitpid(pid, &m_result.exitStatus, 0);
  if (m_hintsFile) std::fclose(m_hintsFile);
  m_hintsFile = nullptr;
  if (pid <= 0) m_result.failure = "the game could not be started";
  if (m_result.failure.empty() && !m_closed) Fail(m_result.lastFrame, "the game ended first (its frame ceiling)");
  m_result.finished = m_result.failure.empty() && WIFEXITED(m_result.exitStatus) &&
                      WEXITSTATUS(m_result.exitStatus) == 0;
  return m_result;
}

void cHintAutoPlayer::Note(const std::string& line) {
  m_result.hints.push_back(line);
  if (m_hintsFile) std::fprintf(m_hintsFile, "%s\n", line.c_str());
  if (m_options.echo) {
    std::fprintf(m_options.echo, "%s%s\n", m_options.echoPrefix.c_str(), line.c_str());
    std::fflush(m_options.echo);
  }
}

// Takes in one message. A point that does not parse returns before anything is noted or changed;
// an unknown kind is still noted and counts as activity. The note carries the location from before
// a "change_location" takes effect.
bool cHintAutoPlayer::Hear(const std::string& message, int frame) {
  std::istringstream words(message);
  std::string kind;
  words >> kind;
  double x = 0, y = 0;
  std::string note = std::to_string(frame) + " " + m_location + " " + message;
  std::pair<int, int> point{-1, -1};
  if (kind == "set_hint_coordinates" || kind == "click") {
    if (!(words >> x >> y)) return false;
    point = ToPixel(x, y);
    note += " -> " + AutoPlayPointText(point);
  }
  Note(note);
  m_lastActivity = frame;
  if (m_askOpen) {
    m_askOpen = false;
    m_unanswered = 0;
  }
  if (kind == "set_hint_coordinates") {
    // Points are compared as rounded pixels. The menu's point seen again before any location
    // changes nothing, and only its first return after one sets the end frame.
    if (!m_haveMenu) {
      m_haveMenu = true;
      m_menu = point;
    } else if (point == m_menu) {
      if (m_enteredLocation && m_endAt < 0) m_endAt = frame;
    } else {
      m_haveButton = true;
      m_button = point;
    }
  } else if (kind == "click") {
    m_clicks.push_back({point.first, point.second, m_pendingDelay, frame});
    m_pendingDelay = 0;
  } else if (kind == "wait") {
    double milliseconds = 0;
    // Waits add up until a click takes them: two of 500 ms give 60 frames. Zero or negative waits
    // are ignored.
    if (words >> milliseconds && milliseconds > 0) m_pendingDelay += milliseconds * 0.06;
  } else if (kind == "change_location") {
    words >> m_location;
    m_enteredLocation = true;
  }
  return true;
}

void cHintAutoPlayer::Act(int frame, const std::string& line, std::string& out) {
  const std::string text = std::to_string(frame) + " " + line;
  out += text + "\n";
  m_lastActions.push_back(text);
  if (m_options.echo) std::fprintf(m_options.echo, "%s  > %s\n", m_options.echoPrefix.c_str(), text.c_str());
  if (m_lastActions.size() > 5) m_lastActions.pop_front();
}

// The branches are in order of priority, and each returns, so the ending holds back queued clicks
// and queued clicks hold back asks. Once closed, the answer is empty and Run sends a bare "go".
std::string cHintAutoPlayer::Answer(int frame) {
  std::string out;
  if (m_closed) return out;
  if (!m_result.failure.empty()) {
    Act(frame, "close", out);
    m_closed = true;
    return out;
  }
  if (m_endAt >= 0) {
    // Hear sets the end frame just before this call, so Enter goes out on that same frame. With
    // the end at 1000, the shot comes at 1060 and the close at 1061.
    if (frame == m_endAt) Act(frame, "key " + std::to_string(kEnterKey), out);
    if (frame == m_endAt + kEndShotDelay && !m_options.shotPath.empty()) Act(frame, "shot " + m_options.shotPath, out);
    if (frame > m_endAt + kEndShotDelay) {
      Act(frame, "close", out);
      m_closed = true;
    }
    return out;
  }
  if (!m_clicks.empty()) {
    const sClick& next = m_clicks.front();
    // The delay is added after the gap. With the last click at 95 and two clicks heard at 100, the
    // second after a 500 ms wait, they fall due at 107 and 119 + 30 = 149.
    const double due = std::max(next.heardFrame, m_lastClick + kClickGap) + next.delayFrames;
    if (frame >= due) {
      m_lastPoint = {next.x, next.y};
      Act(frame, "click " + AutoPlayPointText(m_lastPoint), out);
      m_lastClick = m_lastActivity = frame;
      m_clicks.pop_front();
    }
    return out;
  }
  if (m_askClickAt == frame) {
    m_askClickAt = -1;
    m_lastPoint = m_haveButton ? m_button : m_menu;
    if (m_haveButton || m_haveMenu) Act(frame, "click " + AutoPlayPointText(m_lastPoint), out);
    m_askOpen = true;
    m_lastClick = m_lastActivity = frame;
    return out;
  }
  // In a silent game the hint key goes at frame 45, the click at 75 and the next ask at 120, when
  // the open ask is counted as unanswered and Enter precedes the hint key.
  if (m_askClickAt < 0 && frame - m_lastActivity >= kQuietFrames) {
    if (m_askOpen) ++m_unanswered;
    m_askOpen = false;
    if (m_unanswered >= kStuckAsks) {
      // Fail comes before the close, so that the listed last actions are those that led here.
      Fail(frame, std::to_string(kStuckAsks) + " hints in a row found nothing");
      Act(frame, "close", out);
      m_closed = true;
      return out;
    }
    if (m_unanswered % 2 == 1) Act(frame, "key " + std::to_string(kEnterKey), out);
    Act(frame, "key " + std::to_string(kHintKey), out);
    m_askClickAt = frame + kAskClickDelay;
    m_lastActivity = frame;
  }
  return out;
}

void cHintAutoPlayer::Fail(int frame, const std::string& why) {
  // The first failure is kept, with the point and actions of its own moment.
  if (!m_result.failure.empty()) return;
  std::string text = "stuck at frame " + std::to_string(frame) + " in " + m_location + ": " + why +
                     "; last point " + AutoPlayPointText(m_lastPoint) + "; last actions:";
  for (const std::string& action : m_lastActions) text += " [" + action + "]";
  m_result.failure = text;
}

}  // namespace testsupport
