// A linked GLSL program from vertex and fragment sources, with cached uniform locations.
#pragma once

#include <string>
#include <unordered_map>

namespace platform {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; answers false with the driver's message in `error`.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const;
    int uniform(const char* name);
    unsigned id() const { return program_; }

  private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
