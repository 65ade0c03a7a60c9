#pragma once
// The ad records of a run: the simulator's requests and ad events, joined with what only the
// game knows (which tier of which of the ad layer's formats each request went to) and the scenes
// the player went through. `--ad-records FILE.jsonl` writes them, one JSON object a line, one
// session (one run of the program) after another; `truckgame report` and the waterfall read them.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adsdk/simulator_records.h"
#include "engine/status.h"

namespace app {

class Program;

struct RecordedRequest {
  adsdk::LoadRequest request;
  // The ad layer's format code ("iad", "smallBanner", ...) and tier letter (H, M, L); empty for
  // a request the tiered layer did not make (the direct controller's).
  std::string layer;
  char tier = 0;
};

struct SceneEntry {
  double real_time = 0;
  int index = 0;
  std::string name;
};

struct AdRecords {
  std::vector<RecordedRequest> requests;  // in arrival order
  std::vector<adsdk::AdEvent> events;     // in order
  std::vector<SceneEntry> scenes;         // each scene as it became active
  double end_seconds = 0;                 // real time when the records were taken

  const RecordedRequest* request(std::uint64_t seq) const;
};

// Listens to a program while it runs. The program owns it (ProgramOptions::record_ads).
class AdRecorder {
 public:
  explicit AdRecorder(Program& program);
  ~AdRecorder();
  AdRecorder(const AdRecorder&) = delete;
  AdRecorder& operator=(const AdRecorder&) = delete;

  AdRecords snapshot() const;
  // The tier the ad layer named for request `seq` (H, M, L), as soon as its line is written;
  // 0 when the tiered layer did not make it.
  char tier_of(std::uint64_t seq) const;

 private:
  class Sink;
  Program& program_;
  std::shared_ptr<Sink> sink_;
  int sink_id_ = 0;
  std::vector<SceneEntry> scenes_;
};

// An open records file. Opening truncates it; each session is appended as it ends.
class AdRecordsFile {
 public:
  static engine::Expected<std::unique_ptr<AdRecordsFile>> open(const std::string& path);
  ~AdRecordsFile();
  AdRecordsFile(const AdRecordsFile&) = delete;
  AdRecordsFile& operator=(const AdRecordsFile&) = delete;

  engine::Status append(const AdRecords& session);
  // Flushes and closes; the first failure to write is reported here if not before.
  engine::Status close();

 private:
  AdRecordsFile(std::FILE* f, std::string path) : file_(f), path_(std::move(path)) {}
  std::FILE* file_;
  std::string path_;
  int sessions_ = 0;
};

std::string ad_records_jsonl(const AdRecords& session, int session_number);
// Every session of a records file; an error names the line that does not parse.
engine::Expected<std::vector<AdRecords>> parse_ad_records(std::string_view text);

}  // namespace app
