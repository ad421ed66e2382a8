// The batch form of the commands that read flights: one JSON object a line
// per flight, in the order given, a flight that fails included (as an
// "error"), N flights at once in worker processes of their own (the track
// store keeps one flight per process).
#ifndef TAVREL_JSON_LINES_H
#define TAVREL_JSON_LINES_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "command.h"

namespace tavrel {

// Takes "-j N" (or "-jN", as make takes it) out of args; "" when absent.
std::string TakeJobs(Args& args);

// Parses the value of -j into *jobs; false with the message in *error.
bool ParseJobs(const std::string& text, int32_t* jobs, std::string* error);

// Writes text to standard output and flushes it; false when it could not.
bool WriteOut(const std::string& text);

// Makes the JSON line of file i; false with a one-line reason in *error.
using JsonLineJob = std::function<bool(size_t index, std::string* line, std::string* error)>;

// Runs job for every file, `jobs` at once, and writes each line as soon as
// it and those before it are there. `work` names the job in messages ("the
// analysis"), `done` says what a flight could not be ("analysed"). Returns
// the exit status: 0, or 1 with the message of a single flight's failure or
// a count of those that failed.
int RunJsonLines(const std::vector<std::string>& files, int32_t jobs, const std::string& work,
                 const std::string& done, const JsonLineJob& job);

}  // namespace tavrel

#endif
