/*
 * Builds a node tree from the bytes of a memory stream with one character of lookahead and a small
 * state machine. Parse pulls tokens and HandleToken acts on each by state, moving `current` down
 * into an opened element and back to its parent at the close. The reading methods all overwrite
 * m_token, so a handler must use a token before it reads the next. A syntax error is reported
 * through the trace hook and makes Parse return null, which drops the tree built so far. The
 * parser keeps a pointer to the stream's data, which must stay valid while it runs.
 */
#include "foundation/XmlParser.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "foundation/cMemoryStream.h"

namespace {

// Atomic, so a hook may be set on one thread while another is parsing.
std::atomic<XmlTraceFn> g_traceHook{nullptr};

// Zero has to count as space: m_char is 0 at the start and after a quoted value, and SkipSpace
// then moves on to the next real byte.
bool IsSpace(uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 13 || c == 32; }

// Line feed and carriage return are not delimiters: a name runs on across
// line breaks.
bool IsDelimiter(uint8_t c) {
  // '!', '?' and '-' are not in the set, so "<!--" reads as "<" and then a token that begins with
  // "!--".
  return c == 9 || c == 32 || c == '"' || c == '/' || c == '<' || c == '=' || c == '>';
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// `from` must not be empty, or the search would never advance. Inserted text is not searched
// again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t hit; (hit = text.find(from, start)) != std::string::npos; start = hit + from.size()) {
    out.append(text, start, hit - start);
    out += to;
  }
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

// The ampersand goes last, so "&amp;lt;" reads as the literal "&lt;".
void DecodeText(std::string& text) {
  ReplaceAll(text, "&quot;", "\"");
  ReplaceAll(text, "&lt;", "<");
  ReplaceAll(text, "&rt;", ">");
  ReplaceAll(text, "&gt;", ">");
  ReplaceAll(text, "&amp;", "&");
}

void DecodeAttribute(std::string& text) {
  ReplaceAll(text, "&quot;", "\"");
  ReplaceAll(text, "&lt;", "<");
  ReplaceAll(text, "&rt;", ">");
  ReplaceAll(text, "&gt;", ">");
  // The pair has to collapse before the lone line feed is decoded, or a literal "&#xD;" would stay
  // in front of the newline.
  ReplaceAll(text, "&#xD;&#xA;", "&#xA;");
  ReplaceAll(text, "&#xA;", "\n");
  ReplaceAll(text, "&amp;", "&");
}

enum eState { sBetweenTags = 0, sTagOpen = 1, sEndTag = 2, sInTag = 3 };

}  // namespace

void SetXmlTraceHook(XmlTraceFn hook) { g_traceHook.store(hook); }

void XmlTrace(const char* format, ...) {
  // Loaded once, so the pointer tested is the one called even if the hook changes meanwhile.
  XmlTraceFn hook = g_traceHook.load();
  if (!hook) return;
  char message[1024];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to 1023 characters and the terminator.
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  hook(message);
}

cXmlParser::cXmlParser(cMemoryStream& stream)
    : m_data(stream.GetData()), m_size(stream.GetSize()), m_position(stream.Tell()) {
  m_token.reserve(1000);
}

// Reads the next byte into the current character. At the end the current
// character becomes 0 (a space) and the parser is at its end.
bool cXmlParser::Next() {
  if (m_position >= m_size) {
    m_atEnd = true;
    m_char = 0;
    return false;
  }
  m_char = m_data[m_position++];
  return true;
}

void cXmlParser::SkipSpace() {
  while (IsSpace(m_char) && Next()) {
  }
}

// A delimiter is a token by itself; any other token runs up to the next delimiter, which stays in
// m_char. The result is false as soon as the input ends, even when m_token holds a complete last
// token such as the final ">", so some callers test m_token instead.
bool cXmlParser::ReadToken() {
  m_token.clear();
  SkipSpace();
  if (m_atEnd) return false;
  m_token += static_cast<char>(m_char);
  if (IsDelimiter(m_char)) {
    Next();
  } else {
    while (Next() && !IsDelimiter(m_char)) m_token += static_cast<char>(m_char);
  }
  return !m_atEnd;
}

void cXmlParser::ReadQuoted() {
  m_token.clear();
  SkipSpace();
  while (!m_atEnd && m_char != '"') Next();
  while (Next() && m_char != '"') m_token += static_cast<char>(m_char);
  // Turns the closing quote into a space, so the next ReadToken does not return it as a token.
  m_char = 0;
}

void cXmlParser::ReadText() {
  m_token.clear();
  SkipSpace();
  // The "<" stays in m_char and becomes the next token.
  while (!m_atEnd && m_char != '<') {
    m_token += static_cast<char>(m_char);
    Next();
  }
  // Bytes above 127 are text (UTF-8) and stay.
  const auto isBlank = [](char c) { return static_cast<uint8_t>(c) <= 32; };
  size_t begin = 0, end = m_token.size();
  while (begin < end && isBlank(m_token[begin])) ++begin;
  while (end > begin && isBlank(m_token[end - 1])) --end;
  m_token = m_token.substr(begin, end - begin);
}

// Runs from the current character to the first "--", then to the next ">"
// token. A comment with no delimiter after its opening dashes therefore
// reaches on to the next "--" in the input.
void cXmlParser::SkipComment() {
  int dashes = 0;
  while (!m_atEnd) {
    dashes = m_char == '-' ? dashes + 1 : 0;
    // Advances before the test, so the current character is already past the second dash when the
    // loop ends.
    Next();
    if (dashes == 2) break;
  }
  SkipToTagEnd();
}

void cXmlParser::SkipToTagEnd() {
  while (ReadToken() && m_token != ">") {
  }
}

std::unique_ptr<cXmlNode> cXmlParser::Parse() {
  auto root = std::make_unique<cXmlNode>();
  cXmlNode* current = nullptr;
  int state = sBetweenTags;
  while (ReadToken()) {
    if (!HandleToken(state, *root, current)) return nullptr;
  }
  // Null comes only from a rejected token; input without tokens gives an unnamed root.
  return root;
}

bool cXmlParser::HandleToken(int& state, cXmlNode& root, cXmlNode*& current) {
  switch (state) {
    case sBetweenTags:
      // A token that starts with the UTF-8 signature is passed over without changing the state.
      if (m_token == "<") state = sTagOpen;
      else if (!StartsWith(m_token, "\xEF\xBB\xBF")) {
        XmlTrace("XmlError::Open tag waiting, but found :%s\n", m_token.c_str());
        return false;
      }
      return true;
    case sTagOpen:
      if (StartsWith(m_token, "!--")) {
        SkipComment();
        state = sBetweenTags;
      } else if (m_token == "/") {
        state = sEndTag;
      } else if (StartsWith(m_token, "?xml")) {
        SkipToTagEnd();
        state = sBetweenTags;
      } else {
        // A second top-level element renames the root and adds to it.
        if (!current) {
          root.SetName(m_token);
          current = &root;
        } else {
          current = current->AddChild(m_token);
        }
        state = sInTag;
      }
      return true;
    case sEndTag:
      // `current` is null when an end tag appears with no element open.
      if (!current || m_token != current->GetName()) {
        XmlTrace("Xml::Looking for name %s but found\n", current ? current->GetName().c_str() : "");
        return false;
      }
      current = current->GetParent();
      SkipToTagEnd();
      state = sBetweenTags;
      return true;
    default:
      return HandleTagContent(state, current);
  }
}

// Runs only after HandleToken has set `current`, so it is not null here.
bool cXmlParser::HandleTagContent(int& state, cXmlNode*& current) {
  if (m_token == "/") {
    ReadToken();
    if (m_token != ">") {
      XmlTrace("Xml::Missed close branch in node %s\n", current->GetName().c_str());
      return false;
    }
    current = current->GetParent();
    state = sBetweenTags;
  } else if (m_token == ">") {
    // Only text directly after the start tag becomes the value. In "<a>x<b/>y</a>" the "y" is met
    // between tags and fails the parse.
    ReadText();
    DecodeText(m_token);
    current->SetValue(m_token);
    state = sBetweenTags;
  } else {
    cXmlNode* attribute = current->AddAttribute(m_token);
    ReadToken();
    if (m_token != "=") {
      XmlTrace("Xml::Expected '=' but found %s\n", m_token.c_str());
      return false;
    }
    ReadQuoted();
    DecodeAttribute(m_token);
    attribute->SetValue(m_token);
  }
  return true;
}
