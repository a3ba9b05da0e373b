// The page's script: the page made at once, then started with the program,
// whose wasm the page holds as base64 and compiles once.
import { makePage } from './page.js';
import { compileHeld, instantiate } from './program.js';

const byId = (id) => document.getElementById(id);
const page = makePage(byId);
compileHeld(byId('program-wasm').textContent)
  .then((module) => instantiate(module).then((program) => page.start(program, module)))
  .catch((error) => page.failed(error));
