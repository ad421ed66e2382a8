// Runs a list of jobs, several at once in processes of their own, and hands
// their results out in the order of the list.
#ifndef TAVREL_ORDERED_JOBS_H
#define TAVREL_ORDERED_JOBS_H

#include <cstddef>
#include <functional>
#include <string>

namespace tavrel {

// Most processes a run of jobs uses at once.
constexpr int kMaxWorkers = 64;

// What one job gives: one line of text (without its line end) and whether
// the job succeeded.
struct JobResult {
  std::string line;
  bool ok = false;
};

using Job = std::function<JobResult(size_t index)>;
// The result of a job whose process ended before it gave one; `why` says
// how it ended, in one line.
using StoppedJob = std::function<JobResult(size_t index, const std::string& why)>;
// Takes the results in order; false stops the run (the output is gone).
using ResultSink = std::function<bool(const JobResult& result)>;

// Runs job(0) to job(count - 1), at most `workers` at a time, and hands each
// result to sink in the order of the jobs, as soon as it and every result
// before it are there. With one worker the jobs run in this process, one
// after the other. With more, the jobs run in worker processes forked from
// this one, one job at a time each, so the state a library keeps per process
// serves one job at a time there as it does here. A job whose worker dies (a
// crash, a kill) gets stopped's result instead of its own, a new worker
// takes its place, and the run goes on. Returns false when sink did, after
// ending and reaping the workers.
bool RunOrderedJobs(size_t count, int workers, const Job& job, const StoppedJob& stopped,
                    const ResultSink& sink);

}  // namespace tavrel

#endif
