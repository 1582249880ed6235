#pragma once
// Details for whoever runs the program from a terminal. The error box keeps
// the program's own short texts; what they leave out (the real path of a
// file, the system's reason, the words expected) goes to stderr here, one
// line each, starting "varnow: ".

#include <exception>
#include <string>

#include "data/errors.h"

// Writes "varnow: <line>" and a line break to stderr for each line of
// `text` (game text in the code page is converted to UTF-8).
void NoteOnStderr(const std::string& text);

// Notes `text` on stderr and, for an error of ours, adds it to the
// error's detail, so that the error box shows it too.
void NoteOnError(std::exception& error, const std::string& text);

// NoteOnError for a text that names the file the error came from; a
// NamingFileOnError around it (a map whose picture failed) then leaves it
// alone.
void NoteFileOnError(std::exception& error, const std::string& text);

// Whether a note has named the file `error` came from.
bool NamesItsFile(const std::exception& error);

// The error for a file that could not be opened: the program's message,
// and as detail (noted on stderr) the system's reason, which names the file.
EFOpenError FileOpenError(const std::string& path, const std::string& reason);

// Notes (as NoteFileOnError) the file an error came from, by its absolute
// path: a file whose header is not what its kind needs says so, any other
// error is quoted after the path, or `reason` when given.
void NoteFileError(const std::string& path, std::exception& error, const std::string& reason = {});

// Runs `load`; any std::exception it raises is noted with `path` and passed
// on. An error that names its own file (a picture read while the map at
// `path` was) is passed on as it is: the file at `path` is intact.
template <class F>
auto NamingFileOnError(const std::string& path, F&& load) -> decltype(load()) {
    try {
        return load();
    } catch (std::exception& e) {
        if (!NamesItsFile(e)) NoteFileError(path, e);
        throw;
    }
}
