// The files of a data folder as JSON: what a replay starts from and what it must end with.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace autoplay {

// {"name": "<base64 of the bytes>", ...} for every regular file at the folder's top level.
nlohmann::json folderFiles(const std::filesystem::path& folder);
// {"name": {"size": n, "fnv1a": "<hex>"}, ...}: enough to tell whether two runs ended alike.
nlohmann::json folderDigest(const std::filesystem::path& folder);
// Writes the files of folderFiles into `folder`. False, with `error`, for a name that is not a
// plain file name or bytes that are not base64.
bool writeFolderFiles(const nlohmann::json& files, const std::filesystem::path& folder,
                      std::string& error);

// A fresh, empty folder of our own. One the caller removes when done goes in memory (/dev/shm)
// where there is one; one left behind for the player to look at goes under the system's
// temporary folder, where it does not hold memory until the machine restarts.
enum class Scratch { Removed, Kept };
std::filesystem::path makeScratchFolder(const std::string& prefix, Scratch kind = Scratch::Removed);

}  // namespace autoplay
