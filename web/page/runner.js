// Runs the program in workers made from `workerSource`, each given the
// compiled `module`: two of them, so a run starts at once in one while an
// earlier run ends in the other. Every reply names its run; `receive` gets
// them all and keeps only the one it waits for.
export function makeRunner(workerSource, module, receive) {
  // The most of standard output (and of standard error) a run may write:
  // the write past it fails, which stops the run.
  const kOutputLimit = 2 * 1024 * 1024;
  const url = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
  const workers = [];

  function spawn() {
    const entry = { worker: new Worker(url), running: null };
    entry.worker.onmessage = (event) => {
      entry.running = null;
      receive(event.data);
    };
    entry.worker.onerror = (event) => {
      event.preventDefault();
      const id = entry.running;
      entry.running = null;
      receive({ id, failed: event.message || 'the worker failed' });
    };
    entry.worker.postMessage({ type: 'module', module });
    return entry;
  }

  workers.push(spawn(), spawn());

  return {
    limit: kOutputLimit,

    // Starts run `id` on `answers`. With both workers busy, the one on the
    // older run is ended (the only way to stop a wasm that runs) and made
    // afresh.
    run(id, answers) {
      let entry = workers.find((candidate) => candidate.running === null);
      if (!entry) {
        const oldest = workers.reduce((a, b) => (a.running < b.running ? a : b));
        oldest.worker.terminate();
        entry = spawn();
        workers[workers.indexOf(oldest)] = entry;
      }
      entry.running = id;
      entry.worker.postMessage({ type: 'run', id, answers, limit: kOutputLimit });
    },
  };
}
