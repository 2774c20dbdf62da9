// SDL2's audio calls two of emscripten's JavaScript helpers that the linker does not pull in on
// its own; the game calls this once so they come along.
mergeInto(LibraryManager.library, {
  holdfast_web_keep_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  holdfast_web_keep_helpers: function () {},
});
