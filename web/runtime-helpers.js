// SDL2's JavaScript calls two runtime helpers that a static SDL2 gives the
// linker no way to see; without them opening audio throws and the frame loop
// never starts. Linked with --js-library and asked for by name.
mergeInto(LibraryManager.library, {
  clutchbound_runtime_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  clutchbound_runtime_helpers: function () {}
});
