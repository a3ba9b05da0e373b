// The perceptron rule of the program's library (web/page_learning.cc), in
// the instance of its module on the page's thread: a training made from
// weights, a bias, a rate and examples, stepped, ended epoch by epoch or
// trained a slice of epochs at a time. Every number comes from there.
export function makeTrainer(program) {
  // The most epochs one call of train() ends, and so reports.
  const kSliceEpochs = 1024;
  const kEpochDoubles = 5;
  const epochsAt = program._malloc(8 * kEpochDoubles * kSliceEpochs);
  const stepAt = program._malloc(8 * 4);
  const stateAt = program._malloc(8 * 5);
  const lastAt = program._malloc(8 * kEpochDoubles);

  const doubles = (at, count) => program.HEAPF64.slice(at / 8, at / 8 + count);
  const epochAt = (values, i) => ({
    number: values[i],
    mistakes: values[i + 1],
    weights: [values[i + 2], values[i + 3], values[i + 4]],
  });
  // The halts, as page_learning.cc numbers them.
  const kHalts = [null, 'beyond doubles', 'last epoch number'];

  return {
    sliceEpochs: kSliceEpochs,

    // A training from `weights` (weight 0, weight 1, bias) at `rate` on
    // `examples`, each { inputs: [input 0, input 1], target }; null when the
    // program cannot make it.
    start(weights, rate, examples) {
      const at = program._malloc(8 * 3 * Math.max(examples.length, 1));
      examples.forEach(({ inputs, target }, i) => {
        program.HEAPF64.set([inputs[0], inputs[1], target], at / 8 + 3 * i);
      });
      const handle = program._page_training_new(...weights, rate, at, examples.length);
      program._free(at);
      if (handle === 0) {
        return null;
      }
      return {
        // One step: its example's index, the output before it, whether it
        // was a mistake and whether it ended its epoch; or its halt.
        step() {
          const halt = kHalts[program._page_training_step(handle, stepAt)];
          if (halt) {
            return { halt };
          }
          const [example, output, mistake, ended] = doubles(stepAt, 4);
          return { halt: null, example, output, mistake: mistake === 1, ended: ended === 1 };
        },

        // The rest of the epoch under way, or a whole one; its halt or null.
        finishEpoch: () => kHalts[program._page_training_finish_epoch(handle)],

        // At most a slice of epochs towards `limit`: those it ended.
        train(limit) {
          const count = program._page_training_train(handle, limit, kSliceEpochs, epochsAt);
          const values = doubles(epochsAt, kEpochDoubles * count);
          return Array.from({ length: count }, (_, i) => epochAt(values, kEpochDoubles * i));
        },

        reset: () => program._page_training_reset(handle),
        halt: () => kHalts[program._page_training_halt(handle)],

        // The weights and bias now, the next example's index (0 when no
        // epoch is under way), whether the last epoch made no mistake, and
        // that epoch (number 0 before any).
        state() {
          program._page_training_state(handle, stateAt, lastAt);
          const [weight0, weight1, bias, next, converged] = doubles(stateAt, 5);
          return {
            weights: [weight0, weight1, bias],
            next,
            converged: converged === 1,
            last: epochAt(doubles(lastAt, kEpochDoubles), 0),
          };
        },

        end: () => program._page_training_delete(handle),
      };
    },
  };
}
