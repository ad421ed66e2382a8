// One JSON line a flight, in order, from worker processes.
#include "json_lines.h"

#include <cstdio>

#include "host/analysis/ordered_jobs.h"
#include "host/text/json_text.h"
#include "option_numbers.h"

namespace tavrel {

namespace {

// The line of a failed flight holds the file and the reason, both escaped by JsonString.
std::string JsonError(const std::string& file, const std::string& error) {
  return "{\"file\": " + JsonString(file) + ", \"error\": " + JsonString(error) + "}";
}

}  // namespace

// '-j 4' and '-j=4' go through TakeOption. Only when neither is found is the first word like '-j4'
// taken, keeping its text after -j.
std::string TakeJobs(Args& args) {
  std::string jobs = TakeOption(args, "-j");
  for (auto it = args.begin(); jobs.empty() && it != args.end(); ++it) {
    if (it->size() > 2 && it->rfind("-j", 0) == 0) {
      jobs = it->substr(2);
      args.erase(it);
      break;
    }
  }
  return jobs;
}

// Empty text leaves *jobs as it was; for example '0', or a value above kMaxWorkers, fails.
bool ParseJobs(const std::string& text, int32_t* jobs, std::string* error) {
  long value = 0;
  if (!text.empty() && !ParseNumber(text, 1, kMaxWorkers, &value)) {
    *error = "-j wants a number of flights at once from 1 to " + std::to_string(kMaxWorkers);
    return false;
  }
  if (!text.empty()) *jobs = static_cast<int32_t>(value);
  return true;
}

bool WriteOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

int RunJsonLines(const std::vector<std::string>& files, int32_t jobs, const std::string& work,
                 const std::string& done, const JsonLineJob& job) {
  std::string last_error;
  // A failed job still yields a line: its JSON error replaces whatever the job wrote, and its
  // reason is kept for the single-flight message.
  const Job run = [&](size_t i) {
    JobResult result;
    std::string error;
    result.ok = job(i, &result.line, &error);
    if (!result.ok) {
      last_error = error;
      result.line = JsonError(files[i], error);
    }
    return result;
  };
  // Builds the line of a stopped flight; for example, with work 'the scoring' it reads "the
  // scoring of 'a.igc' stopped: " followed by the reason.
  const StoppedJob stopped = [&](size_t i, const std::string& why) {
    return JobResult{JsonError(files[i], work + " of '" + files[i] + "' stopped: " + why), false};
  };
  size_t failed = 0;
  // Counts failed flights as their lines go out, and answers whether the write worked.
  const ResultSink sink = [&failed](const JobResult& r) {
    failed += r.ok ? 0 : 1;
    return WriteOut(r.line + "\n");
  };
  if (!RunOrderedJobs(files.size(), jobs, run, stopped, sink)) {
    return Fail("cannot write the output");
  }
  // With one file the reason itself is reported; with more, the message reads, for example, '2 of
  // 5 flights could not be scored'.
  if (failed > 0 && files.size() == 1) return Fail(last_error);
  if (failed > 0) {
    return Fail(std::to_string(failed) + " of " + std::to_string(files.size()) +
                " flights could not be " + done);
  }
  return 0;
}

}  // namespace tavrel
