/*
 * Writes and reads flat JSON objects, one to a line. JsonLine grows its text member by member from
 * the open brace, and the closing one is added only in the copy str() returns. On the way back
 * JsonObject::parse moves a Reader over the line and fills a map, which the typed getters look
 * into. Numbers are held as doubles whichever overload wrote them, and the first thing that does
 * not fit ends the parse with an error.
 */
#include "app/json_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

std::string json_quote(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    // Where char is signed, a byte above 0x7f would be negative and pass the test for control
    // characters; as unsigned it is copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void JsonLine::key(std::string_view k) {
  // Before the first member text_ is just the brace, so a longer text needs a comma. Repeated keys
  // are not caught here.
  if (text_.size() > 1) text_ += ',';
  text_ += json_quote(k);
  text_ += ':';
}

JsonLine& JsonLine::add(std::string_view k, std::string_view value) {
  key(k);
  text_ += json_quote(value);
  return *this;
}

JsonLine& JsonLine::add(std::string_view k, double value) {
  key(k);
  if (!std::isfinite(value)) {
    text_ += "null";
    return *this;
  }
  // Shortest text that reads back as the same double.
  char buf[32];
  // The shortest form of a double takes at most 24 characters, so buf has room and r.ec needs no
  // test.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  text_.append(buf, r.ptr);
  return *this;
}

JsonLine& JsonLine::add(std::string_view k, long long value) {
  key(k);
  text_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::add(std::string_view k, unsigned long long value) {
  key(k);
  text_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::add(std::string_view k, bool value) {
  key(k);
  text_ += value ? "true" : "false";
  return *this;
}

namespace {

struct Reader {
  std::string_view s;
  std::size_t i = 0;

  // A line feed is not skipped: a line passed with its end still on fails in parse as text after
  // the object.
  void space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
  }
  // On false the character is still unread, so parse can test for '}' first and then go on to a
  // key.
  bool eat(char c) {
    space();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Decodes one quoted string. A missing quote, a raw control character, an unknown escape or a
  // line that ends inside the string gives nullopt and leaves the cursor midway, so parse gives up
  // at once.
  std::optional<std::string> string() {
    if (!eat('"')) return std::nullopt;
    std::string out;
    while (i < s.size()) {
      const char c = s[i++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) return std::nullopt;
      const char e = s[i++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (i + 4 > s.size()) return std::nullopt;
          unsigned v = 0;
          for (int k = 0; k < 4; ++k) {
            const int h = hex(s[i++]);
            if (h < 0) return std::nullopt;
            v = v * 16 + static_cast<unsigned>(h);
          }
          // Only what the writer escapes comes back: single bytes.
          if (v > 0xff) return std::nullopt;
          out += static_cast<char>(v);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }
};

}  // namespace

engine::Expected<JsonObject> JsonObject::parse(std::string_view line) {
  auto bad = [](std::string why) {
    return engine::make_error(engine::ErrorKind::kCorrupt, std::move(why));
  };
  Reader r{line};
  JsonObject obj;
  if (!r.eat('{')) return bad("not a JSON object");
  // An empty object skips the loop. Inside it each comma demands another key, so {"a":1,} fails
  // with "bad key".
  if (!r.eat('}')) {
    do {
      auto key = r.string();
      if (!key) return bad("bad key");
      if (!r.eat(':')) return bad("no ':' after \"" + *key + "\"");
      r.space();
      if (r.i >= line.size()) return bad("no value for \"" + *key + "\"");
      const char c = line[r.i];
      if (c == '"') {
        auto v = r.string();
        if (!v) return bad("bad string for \"" + *key + "\"");
        // A repeated key keeps its last value, here and in the branches below.
        obj.values_[*key] = *v;
      } else if (line.substr(r.i, 4) == "true") {
        // Only the four letters are matched; in truex the x is left over and fails the test for
        // ',' or '}'.
        r.i += 4;
        obj.values_[*key] = true;
      } else if (line.substr(r.i, 5) == "false") {
        r.i += 5;
        obj.values_[*key] = false;
      } else {
        double v = 0;
        const char* begin = line.data() + r.i;
        // from_chars needs no terminator and stops after the number. It also reads inf and nan,
        // which isfinite turns away.
        const auto res = std::from_chars(begin, line.data() + line.size(), v);
        if (res.ec != std::errc() || !std::isfinite(v))
          return bad("bad value for \"" + *key + "\"");
        r.i += static_cast<std::size_t>(res.ptr - begin);
        obj.values_[*key] = v;
      }
    } while (r.eat(','));
    if (!r.eat('}')) return bad("expected ',' or '}'");
  }
  r.space();
  if (r.i != line.size()) return bad("text after the object");
  return obj;
}

// A missing key and a value of another type both give nullopt; has() tells them apart.
std::optional<std::string> JsonObject::string(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

// Integers come back as doubles too, exact up to 2^53.
std::optional<double> JsonObject::number(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* d = std::get_if<double>(&it->second)) return *d;
  return std::nullopt;
}

std::optional<bool> JsonObject::boolean(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* b = std::get_if<bool>(&it->second)) return *b;
  return std::nullopt;
}

}  // namespace app
