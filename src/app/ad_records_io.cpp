// The ad records' file form: one JSON object a line, sessions one after another.
#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/ad_records.h"
#include "app/json_line.h"

namespace app {
namespace {

// Compares against to_string(), the same names ad_records_jsonl() writes, so writer and reader
// cannot drift apart.
std::optional<adsdk::AdFormat> parse_format(std::string_view s) {
  for (auto f :
       {adsdk::AdFormat::kBanner, adsdk::AdFormat::kInterstitial, adsdk::AdFormat::kRewarded,
        adsdk::AdFormat::kRewardedInterstitial, adsdk::AdFormat::kAppOpen})
    if (adsdk::to_string(f) == s) return f;
  return std::nullopt;
}

std::optional<adsdk::LoadOutcome> parse_outcome(std::string_view s) {
  for (auto o : {adsdk::LoadOutcome::kFill, adsdk::LoadOutcome::kNoFill, adsdk::LoadOutcome::kEmpty,
                 adsdk::LoadOutcome::kDouble, adsdk::LoadOutcome::kNetworkError})
    if (adsdk::to_string(o) == s) return o;
  return std::nullopt;
}

}  // namespace

const RecordedRequest* AdRecords::request(std::uint64_t seq) const {
  // Requests are numbered 1, 2, ... in order, so the index is the number.
  if (seq == 0 || seq > requests.size()) return nullptr;
  // The entry's own number is checked too, so a gap in the numbering gives null and not some other
  // request.
  const RecordedRequest& r = requests[seq - 1];
  return r.request.seq == seq ? &r : nullptr;
}

// The session line goes first because parse_ad_records() opens a session on it and refuses any
// record that comes before. Scenes, requests and events follow in groups, not interleaved by time.
std::string ad_records_jsonl(const AdRecords& s, int n) {
  std::string out;
  auto line = [&](const JsonLine& j) {
    out += j.str();
    out += '\n';
  };
  line(JsonLine().add("kind", "session").add("session", n).add("end", s.end_seconds));
  for (const SceneEntry& sc : s.scenes)
    line(JsonLine()
             .add("kind", "scene")
             .add("session", n)
             .add("t", sc.real_time)
             .add("index", sc.index)
             .add("name", sc.name));
  for (const RecordedRequest& r : s.requests) {
    JsonLine j;
    j.add("kind", "request")
        .add("session", n)
        .add("seq", static_cast<unsigned long long>(r.request.seq));
    j.add("t", r.request.real_time)
        .add("unit", r.request.unit)
        .add("format", adsdk::to_string(r.request.format));
    j.add("outcome", adsdk::to_string(r.request.outcome)).add("latency", r.request.latency);
    // Layer and tier are written together or not at all; the parser refuses a layer without a
    // one-letter tier.
    if (!r.layer.empty()) j.add("layer", r.layer).add("tier", std::string_view(&r.tier, 1));
    line(j);
  }
  for (const adsdk::AdEvent& e : s.events) {
    JsonLine j;
    j.add("kind", "event")
        .add("session", n)
        .add("event", adsdk::to_string(e.kind))
        .add("t", e.real_time);
    j.add("format", adsdk::to_string(e.format)).add("unit", e.unit);
    j.add("request", static_cast<unsigned long long>(e.request));
    // A zero banner is left out, and the parser reads a missing one as 0.
    if (e.banner) j.add("banner", static_cast<unsigned long long>(e.banner));
    if (e.kind == adsdk::AdEventKind::kResult) j.add("filled", e.filled);
    if (e.kind == adsdk::AdEventKind::kPaid)
      j.add("micros", static_cast<long long>(e.micros)).add("currency", e.currency);
    line(j);
  }
  return out;
}

engine::Expected<std::unique_ptr<AdRecordsFile>> AdRecordsFile::open(const std::string& path) {
  // Binary mode keeps each line end a single '\n' on every platform.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f)
    return engine::make_error(engine::ErrorKind::kIo, "cannot write the ad records to " + path +
                                                          ": " + std::strerror(errno));
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<AdRecordsFile>(new AdRecordsFile(f, path));
}

AdRecordsFile::~AdRecordsFile() {
  if (file_) std::fclose(file_);
}

engine::Status AdRecordsFile::append(const AdRecords& session) {
  if (!file_)
    return engine::make_error(engine::ErrorKind::kIo,
                              "the ad records file " + path_ + " is closed");
  // The count goes up before use, so the first session is number 1, as the parser expects.
  const std::string text = ad_records_jsonl(session, ++sessions_);
  // Flushing after each session hands it to the system before the next one starts, and brings
  // errors held back by buffering to light here.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
    return engine::make_error(engine::ErrorKind::kIo, "cannot write the ad records to " + path_ +
                                                          ": " + std::strerror(errno));
  return {};
}

// A second call finds no file and succeeds. The error flag has to be read before fclose(), which
// ends the stream's life, and clearing file_ keeps the destructor from closing it again.
engine::Status AdRecordsFile::close() {
  if (!file_) return {};
  const bool failed = std::ferror(file_) != 0;
  const int rc = std::fclose(file_);
  file_ = nullptr;
  if (failed || rc != 0)
    return engine::make_error(engine::ErrorKind::kIo, "cannot finish the ad records file " + path_);
  return {};
}

engine::Expected<std::vector<AdRecords>> parse_ad_records(std::string_view text) {
  std::vector<AdRecords> out;
  int line_no = 0;
  auto bad = [&](const std::string& why) {
    return engine::make_error(engine::ErrorKind::kCorrupt,
                              "ad records line " + std::to_string(line_no) + ": " + why);
  };
  // A count in a record is a whole number within what the program writes.
  auto whole = [](std::optional<double> v, double max) -> std::optional<std::uint64_t> {
    // The checks come before the cast because converting a double outside the target's range is
    // undefined. 3 passes, while 2.5, -1 and NaN are refused; NaN fails the floor comparison.
    if (!v || *v < 0 || *v > max || std::floor(*v) != *v) return std::nullopt;
    return static_cast<std::uint64_t>(*v);
  };
  auto time_of = [](std::optional<double> v) {
    // NaN fails both comparisons, so it is refused along with negative and huge times.
    return v && *v >= 0 && *v < 1e9 ? v : std::nullopt;
  };
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without '\n' is taken whole, and the rest of the text is then emptied, which
    // ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped but already counted, so the number in an error matches the line in
    // the file.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    auto obj = JsonObject::parse(line);
    if (!obj) return bad(obj.message());
    const auto kind = obj->string("kind");
    const auto session = whole(obj->number("session"), 1e6);
    if (!kind || !session) return bad("no kind or session");
    if (*kind == "session") {
      // After two sessions only number 3 may open the next, so a lost or repeated session line is
      // an error.
      if (*session != out.size() + 1) return bad("sessions out of order");
      out.emplace_back();
      const auto end = time_of(obj->number("end"));
      if (!end) return bad("bad end time");
      out.back().end_seconds = *end;
      continue;
    }
    // Records may belong only to the session opened last.
    if (out.empty() || *session != out.size()) return bad("a record outside its session");
    AdRecords& s = out.back();
    const auto t = time_of(obj->number("t"));
    if (!t) return bad("bad time");
    if (*kind == "scene") {
      const auto index = whole(obj->number("index"), 1e6);
      const auto name = obj->string("name");
      if (!index || !name) return bad("bad scene");
      s.scenes.push_back({*t, static_cast<int>(*index), *name});
    } else if (*kind == "request") {
      RecordedRequest r;
      const auto seq = whole(obj->number("seq"), 1e12);
      const auto unit = obj->string("unit");
      const auto format = parse_format(obj->string("format").value_or(""));
      const auto outcome = parse_outcome(obj->string("outcome").value_or(""));
      const auto latency = time_of(obj->number("latency"));
      // Numbers must run 1, 2, 3 without a gap, since AdRecords::request() uses them as an index.
      // After two requests only 3 is accepted.
      if (!seq || *seq != s.requests.size() + 1 || !unit || !format || !outcome || !latency)
        return bad("bad request");
      r.request = {*seq, *unit, *format, *t, *outcome, *latency};
      // No layer means a request outside the tiered layer, which keeps an empty layer and tier 0.
      if (auto layer = obj->string("layer")) {
        const auto tier = obj->string("tier").value_or("");
        if (layer->empty() || tier.size() != 1 ||
            std::string_view("HML").find(tier[0]) == std::string_view::npos)
          return bad("bad tier");
        r.layer = *layer;
        r.tier = tier[0];
      }
      s.requests.push_back(std::move(r));
    } else if (*kind == "event") {
      const auto ek = adsdk::parse_ad_event_kind(obj->string("event").value_or(""));
      const auto format = parse_format(obj->string("format").value_or(""));
      const auto unit = obj->string("unit");
      const auto request = whole(obj->number("request"), 1e12);
      const auto banner = whole(obj->number("banner").value_or(0), 1e12);
      if (!ek || !format || !unit || !request || !banner) return bad("bad event");
      adsdk::AdEvent e = adsdk::ad_event(*ek, *format, *unit, *request, *banner);
      e.real_time = *t;
      // The writer gives this only for results, so elsewhere it is missing and reads as false.
      e.filled = obj->boolean("filled").value_or(false);
      if (*ek == adsdk::AdEventKind::kPaid) {
        const auto micros = obj->number("micros");
        // Whole numbers up to 9e15 lie below 2^53, so a double holds them exactly and the cast
        // loses nothing. Negative values are accepted.
        if (!micros || std::fabs(*micros) > 9e15 || std::floor(*micros) != *micros)
          return bad("bad paid value");
        e.micros = static_cast<std::int64_t>(*micros);
        e.currency = obj->string("currency").value_or("");
      }
      s.events.push_back(std::move(e));
    } else {
      return bad("unknown kind \"" + *kind + "\"");
    }
  }
  return out;
}

}  // namespace app
