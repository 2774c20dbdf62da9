/*
 * Carries the files of one flat folder into JSON and back, and makes uniquely named temporary
 * folders. Reading a folder gives either its full contents as base64, in the form the writing side
 * takes back, or just a size and hash per file, enough to compare but not to restore. Subfolders
 * are skipped, and a folder that cannot be opened reads as an empty object.
 */
#include "app/autoplay/DataFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "engine/driver/base64.h"

namespace autoplay {

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    // Unsigned bytes keep 0xFF as 255; sign-extended, it would flip the upper bits of the hash
    // too. The product wraps modulo 2^64.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    // Sixteen zero-padded digits and the terminator, so every digest has the same width.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// A name inside the folder: no separators, no "." or "..".
bool plainName(const std::string& name) {
    // A NUL would end the name early once it is passed to the system as a C string.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

nlohmann::json folderFiles(const fs::path& folder) {
    nlohmann::json out = nlohmann::json::object();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file())
            out[e.path().filename().string()] = engine::base64Encode(readBytes(e.path()));
    return out;
}

nlohmann::json folderDigest(const fs::path& folder) {
    nlohmann::json out = nlohmann::json::object();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) {
            const std::string bytes = readBytes(e.path());
            out[e.path().filename().string()] = {{"size", bytes.size()}, {"fnv1a", fnv1a(bytes)}};
        }
    return out;
}

// Entries are checked and written one by one, so a failure leaves the earlier files in place. The
// folder must already exist.
bool writeFolderFiles(const nlohmann::json& files, const fs::path& folder, std::string& error) {
    if (!files.is_object()) {
        error = "the starting files are not an object of names and contents";
        return false;
    }
    for (const auto& [name, text] : files.items()) {
        std::string bytes;
        if (!plainName(name)) {
            error = "the starting file \"" + name + "\" is not a plain file name";
            return false;
        }
        if (!text.is_string() || !engine::base64Decode(text.get<std::string>(), bytes)) {
            error = "the starting file \"" + name + "\" is not base64";
            return false;
        }
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + (folder / name).string();
            return false;
        }
    }
    return true;
}

fs::path makeScratchFolder(const std::string& prefix, Scratch kind) {
    // A run saves after every purchase and merge, and on a disk each of those safe writes makes
    // a file and waits for it to be flushed.
    std::error_code ec;
    std::vector<fs::path> places;
    // Memory-backed on Linux, so only folders marked as removed go there.
    if (kind == Scratch::Removed && fs::is_directory("/dev/shm", ec))
        places.emplace_back("/dev/shm");
    places.push_back(fs::temp_directory_path());
    for (const fs::path& place : places) {
        std::string pattern = (place / (prefix + "XXXXXX")).string();
        // mkdtemp fills in the X's in place, so pattern then holds the real path; on failure the
        // next place is tried.
        if (::mkdtemp(pattern.data())) return pattern;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace autoplay
