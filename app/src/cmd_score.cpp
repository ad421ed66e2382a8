// tavrel score: the optimal cross-country score of a flight under the
// XContest or FFVL rules, its type, distance and route, as text or JSON;
// with --json any number of flights, one JSON line each, N at once.
#include <string>
#include <vector>

#include "command.h"
#include "host/analysis/flight_score.h"
#include "json_lines.h"
#include "option_numbers.h"

namespace {

// Shown by the usage text and by --help; the second half is the batch form that RunJsonLines
// serves.
constexpr const char* kSynopsis =
    "score FLIGHT [--rules xcontest|ffvl] [--geodesic] [--trim] [--time-limit S] [--json]  "
    "the optimal cross-country score; score --json FLIGHT... [-j N]: a JSON line a flight";

// The longest time limit taken: a day.
constexpr double kMaxTimeLimit = 86400.0;

// Filled by ParseOptions: jobs stays 1 unless -j gives a value, and files holds more than one name
// only with --json.
struct Options {
  std::vector<std::string> files;
  tavrel::ScoreOptions score;
  int32_t jobs = 1;
  bool json = false;
};

// Known options are taken out of args first, so any word left that starts with '-' (a lone '-'
// excepted) is unknown, and what remains is the list of files. TakeOption throws UsageError for a
// missing value, which main reports as the failure.
bool ParseOptions(tavrel::Args args, Options* o, std::string* error) {
  const std::string rules = tavrel::TakeOption(args, "--rules", "xcontest");
  const std::string limit = tavrel::TakeOption(args, "--time-limit");
  const std::string jobs = tavrel::TakeJobs(args);
  o->score.geodesic = tavrel::TakeFlag(args, "--geodesic");
  o->score.trim = tavrel::TakeFlag(args, "--trim");
  o->json = tavrel::TakeFlag(args, "--json");
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') return *error = "unknown option '" + a + "'", false;
  }
  o->files = args;
  if (o->files.empty() || (o->files.size() > 1 && !o->json)) {
    return *error = "give one flight file, or several with --json (usage: tavrel score --help)",
           false;
  }
  // RulesByName answers a negative number for a name it does not know.
  o->score.rules = tavrel::RulesByName(rules);
  if (o->score.rules < 0) return *error = "--rules wants xcontest or ffvl", false;
  // The negated comparison also rejects a NaN: for example 0 and 86401 fail, while 0.5 and 86400
  // pass.
  if (!limit.empty() && (!tavrel::ParseNumber(limit, &o->score.timeLimit) ||
                         !(o->score.timeLimit > 0.0) || o->score.timeLimit > kMaxTimeLimit)) {
    return *error = "--time-limit wants seconds above 0, at most 86400", false;
  }
  return tavrel::ParseJobs(jobs, &o->jobs, error);
}

int RunScore(const tavrel::Args& args) {
  Options o;
  std::string error;
  if (!ParseOptions(args, &o, &error)) return tavrel::Fail(error);
  if (o.json) {
    // Each flight is scored on its own from the shared o.score. A failure leaves its reason in
    // fault, which RunJsonLines turns into an error line.
    const tavrel::JsonLineJob job = [&o](size_t i, std::string* line, std::string* fault) {
      tavrel::FlightScore score;
      if (!tavrel::ScoreFlightFile(o.files[i], o.score, &score, fault)) return false;
      *line = tavrel::ScoreJson(score);
      return true;
    };
    return tavrel::RunJsonLines(o.files, o.jobs, "the scoring", "scored", job);
  }
  tavrel::FlightScore score;
  if (!tavrel::ScoreFlightFile(o.files[0], o.score, &score, &error)) return tavrel::Fail(error);
  if (!tavrel::WriteOut(tavrel::ScoreText(score))) return tavrel::Fail("cannot write the output");
  return 0;
}

}  // namespace

TAVREL_COMMAND(score, "score", kSynopsis, RunScore);
