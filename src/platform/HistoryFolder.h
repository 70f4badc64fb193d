#pragma once

#include "platform/Files.h"
#include "platform/Result.h"

#include <optional>
#include <string>

namespace tav {

// The mark a folder named by History= carries once it holds an office's
// histories: an empty mount point (a drive not mounted) carries none, so it is
// never taken for a new, empty history.
inline constexpr const char* HistoryMarkFile = "Tavolin.history";

// Whether a folder named as the histories' home may be used as one. A folder
// that carries the mark may; so may one that holds History or History2
// without it (kept by an earlier version: its next record marks it). Any other
// folder is no history folder, and a failure says so, naming the folder and
// how to start a history there; so is a folder that is not there or is none.
// The working folder (empty, ".") always may.
//
// With `opened`, the folder must also be the very folder (device and inode)
// a first check found: a drive unmounted meanwhile leaves another folder at
// the same path. An empty `opened` is filled in.
Result checkHistoryFolder(
    Files& files, const std::string& folder, std::optional<FileStamp>* opened = nullptr);

// Puts the mark into the folder, making the folder first when it is not
// there (as makeFolder would); `existed` says the folder was marked already.
Result markHistoryFolder(Files& files, const std::string& folder, bool& existed);

// Whether `folder` is the working folder, which needs no mark.
bool isWorkingFolder(const std::string& folder);

// The mark's path in the folder.
std::string historyMarkPath(const std::string& folder);

} // namespace tav
