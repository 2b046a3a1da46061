// The renderer's shaders are kept to what OpenGL ES 3.0 compiles: build every
// one of them in a real GL ES 3.0 context with the ES dialect.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderSources.h"

namespace {

// The programs are built one after another in a single context, and a failed build doesn't stop
// the loop, so one run names every program that fails.
TEST(GlesShaders, EveryProgramCompilesAndLinksAsGlslEs300) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError() << " (run under xvfb-run, as scripts/test does)";
    // SDL reads the profile and version attributes when the window and context are created, so
    // they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    ASSERT_NE(ctx, nullptr) << SDL_GetError();
    ASSERT_TRUE(epoxy_is_desktop_gl() == false) << "the context is GL ES";

    // Capturing starts before the first build so that lines logged by any of the builds are kept.
    spin::LogCapture log;
    std::size_t count = 0;
    const spin::shaders::Source* all = spin::shaders::all(&count);
    // With an empty table the loop below would build nothing and the test would still pass.
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        spin::Shader s;
        EXPECT_TRUE(s.build(all[i].name, all[i].vertex, all[i].fragment, spin::GlslDialect::Es300)) << all[i].name;
    }
    // A logged line fails the test even when build returned true.
    for (const auto& line : log.lines()) ADD_FAILURE() << line.text;

    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The same sources fail loudly when broken: one log line naming the program.
TEST(GlesShaders, ABrokenProgramLogsOneLineNamingIt) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* w = SDL_CreateWindow("gl", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    ASSERT_NE(ctx, nullptr) << SDL_GetError();
    spin::LogCapture log;
    // Quiet covers only the build that is meant to fail. The checks inside it are EXPECTs, which
    // don't return early, so the switch back below is always reached.
    spin::Log::setQuiet(true);
    spin::Shader s;
    // The vertex source is valid; the fragment source reads the undeclared name nope, which is why
    // the log must name the fragment stage.
    EXPECT_FALSE(
        s.build("broken", "void main() { gl_Position = vec4(0.0); }", "out vec4 o; void main() { o = nope; }"));
    EXPECT_FALSE(s.valid());
    spin::Log::setQuiet(false);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("shader 'broken' (fragment)"));
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
