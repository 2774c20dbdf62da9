// Reading a description file as JSON.
#include "engine/scene/json_file.h"

#include <fstream>
#include <sstream>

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

bool readDescriptionText(const std::filesystem::path& path, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A pipe or a device would block the game for good; a folder has nothing to read.
    if (!fs::is_regular_file(path, ec)) {
        error = "cannot be read (not a regular file)";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limits::kDescriptionBytes) {
        error = ec ? "cannot be read (" + ec.message() + ")"
                   : "is larger than " + std::to_string(limits::kDescriptionBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    if (text.size() > limits::kDescriptionBytes) {
        error = "is larger than " + std::to_string(limits::kDescriptionBytes) + " bytes";
        return false;
    }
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
