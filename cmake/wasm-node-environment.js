// Under node the program sees the process's own environment instead of the
// fixed one emscripten makes up.
if (typeof process === 'object' && process.env) {
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    Object.assign(ENV, process.env);
  });
}
