// The program built for the browser: its own main and run, with the page's
// bridge to its C++ (web/bridge/bindings.cc), whose functions, enums and
// value objects the page and its worker call by name.
import createNeuronSim from 'neuron-sim-program';

// A new instance of the program from `module`, its wasm compiled once;
// `options` as the program's factory takes them. Rejects when the instance
// cannot be made.
export function instantiate(module, options = {}) {
  return new Promise((resolve, reject) => {
    createNeuronSim({
      ...options,
      instantiateWasm(imports, receiveInstance) {
        WebAssembly.instantiate(module, imports)
          .then((instance) => receiveInstance(instance, module), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}

// The wasm the page holds as base64 text, compiled.
export function compileHeld(base64) {
  const text = atob(base64.trim());
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) {
    bytes[i] = text.charCodeAt(i);
  }
  return WebAssembly.compile(bytes);
}
