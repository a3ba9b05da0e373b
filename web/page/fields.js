// The six answers' fields: each judged by the program's reader as it
// changes, marked where it holds a mistake with the reader's words beside
// it, the increment too where it cannot move the sweep; the sliders of the
// weights and the bias, whose range grows to hold their field's number; the
// arrow keys, which step a field's number by the sliders' steps.
export function makeFields({ fields, words, sliders }, program) {
  // The sliders belong to the last three answers: weight(0), weight(1), bias.
  const kFirstSlid = 3;
  const kIncrement = 2;
  // Each slider's range as the page gives it, which it grows from.
  const ranges = sliders.map((slider) => [Number(slider.min), Number(slider.max)]);
  let sliding = null;  // the slider that makes the change under way, if one does

  // `said` for each field: its mistake's words, empty for none.
  function mark(said) {
    said.forEach((text, i) => {
      const field = fields[i];
      const mistaken = text !== '';
      field.setAttribute('aria-invalid', String(mistaken));
      if (mistaken) {
        field.setAttribute('aria-describedby', words[i].id);
      } else {
        field.removeAttribute('aria-describedby');
      }
      words[i].textContent = text;
    });
  }

  // The words beside each field: the reader's, and for the increment why it
  // cannot move a sweep of the range's numbers.
  function wordsOf(verdicts) {
    const said = verdicts.map(({ verdict, words: text }) =>
      (verdict === program.Verdict.number ? '' : text));
    const [minimum, maximum, increment] = verdicts;
    if ([minimum, maximum, increment].every(({ verdict }) => verdict === program.Verdict.number)) {
      said[kIncrement] = program.incrementWords(minimum.value, maximum.value, increment.value);
    }
    return said;
  }

  // Each slider at its field's number, where it holds one, its range grown
  // to hold it; back to the page's range once a number within it is typed,
  // but kept while the slider itself moves.
  function placeSliders() {
    sliders.forEach((slider, i) => {
      const field = fields[kFirstSlid + i];
      const position = program.stepPosition(field.value);
      if (!Number.isNaN(position)) {
        const [lowest, highest] = slider === sliding ? [Number(slider.min), Number(slider.max)]
          : ranges[i];
        slider.min = String(Math.min(lowest, position));
        slider.max = String(Math.max(highest, position));
        slider.value = String(position);
      }
      slider.setAttribute('aria-valuetext', field.value);
    });
  }

  return {
    // Every field judged and marked, the sliders placed: the verdicts.
    judge() {
      const verdicts = fields.map((field) => program.judgeField(field.value));
      mark(wordsOf(verdicts));
      placeSliders();
      return verdicts;
    },

    // Calls `changed` at every change of a field, by typing, a slider or an
    // arrow key; the text a step gives stays the exact value.
    listen(changed) {
      for (const field of fields) {
        field.addEventListener('input', changed);
        field.addEventListener('keydown', (event) => {
          if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') {
            return;
          }
          event.preventDefault();
          const stepped = program.steppedText(field.value, event.key === 'ArrowUp' ? 1 : -1);
          if (stepped !== '') {
            field.value = stepped;
            changed();
          }
        });
      }
      sliders.forEach((slider, i) => {
        slider.addEventListener('input', () => {
          fields[kFirstSlid + i].value = program.stepText(Number(slider.value));
          sliding = slider;
          try {
            changed();
          } finally {
            sliding = null;
          }
        });
      });
    },
  };
}
