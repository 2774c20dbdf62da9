// Reading a description file as JSON.
#include "engine/scene/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/scene/description_limits.h"

namespace engine {

namespace {

struct TooDeep {};

// Builds the document as the plain parser does, refusing any value, key or container met inside
// kJsonDepth open arrays and objects. (A parse callback would say the same, but the parser then
// keeps a flag per key and looks through an object's siblings at every object's end: long
// tables would take quadratic time.)
class BoundedDom : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using Dom = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    using Json = nlohmann::json;

  public:
    explicit BoundedDom(Json& out) : Dom(out, true) {}

    bool null() { return within(), Dom::null(); }
    bool boolean(bool v) { return within(), Dom::boolean(v); }
    bool number_integer(Json::number_integer_t v) { return within(), Dom::number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return within(), Dom::number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return within(), Dom::number_float(v, s);
    }
    bool string(Json::string_t& v) { return within(), Dom::string(v); }
    bool binary(Json::binary_t& v) { return within(), Dom::binary(v); }
    bool key(Json::string_t& k) { return within(), Dom::key(k); }
    bool start_object(std::size_t n) { return within(), ++open_, Dom::start_object(n); }
    bool start_array(std::size_t n) { return within(), ++open_, Dom::start_array(n); }
    bool end_object() { return --open_, Dom::end_object(); }
    bool end_array() { return --open_, Dom::end_array(); }

  private:
    void within() const {
        if (open_ >= limits::kJsonDepth) throw TooDeep{};
    }
    int open_ = 0;
};

}  // namespace

bool readJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
    std::string text;
    return readDescriptionText(path, text, error) && parseDescription(text, out, error);
}

bool readDescriptionText(const std::filesystem::path& path, std::string& text, std::string& error,
                         bool* notRegular) {
    // One look at the file before it is opened: a pipe or a device would block the game for good,
    // and a folder has nothing to read. Files are read often (every check reads what it uses),
    // so the bytes come in with plain reads, straight into the text.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (notRegular) *notRegular = true;
        error = "cannot be read (not a regular file)";
        return false;
    }
    const auto tooLarge = [&] {
        error = "is larger than " + std::to_string(limits::kDescriptionBytes) + " bytes";
        return false;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > limits::kDescriptionBytes) return tooLarge();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot be read";
        return false;
    }
    // The file may have grown since it was looked at: read until its end, one byte past the limit
    // at most.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t have = 0;
    bool failed = false;
    while (true) {
        if (have == bytes.size()) {
            if (bytes.size() > limits::kDescriptionBytes) break;
            bytes.resize(std::min(bytes.size() * 2, limits::kDescriptionBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (failed) {
        error = "cannot be read";
        return false;
    }
    if (have > limits::kDescriptionBytes) return tooLarge();
    bytes.resize(have);
    text = std::move(bytes);
    return true;
}

bool parseDescription(const std::string& text, nlohmann::json& out, std::string& error) {
    // Every reader after this one walks the tree recursively: bounding the depth here keeps
    // them all off the end of the stack.
    try {
        nlohmann::json doc;
        BoundedDom dom(doc);
        nlohmann::json::sax_parse(text, &dom);
        out = std::move(doc);
        return true;
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(limits::kJsonDepth) + " arrays and objects";
        return false;
    } catch (const nlohmann::json::out_of_range& e) {
        // A number such as 1e400 is well-formed JSON but fits no double.
        std::string what = e.what();
        if (auto colon = what.find("] "); colon != std::string::npos) what = what.substr(colon + 2);
        error = "a number out of range (" + what + ")";
        return false;
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann counts bytes; designers count lines.
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        if (auto colon = what.find(": syntax error"); colon != std::string::npos)
            what = what.substr(colon + 2);
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": not valid JSON (" + what + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace engine
