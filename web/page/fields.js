// The six answers' fields: each judged by the program's reader as it
// changes, marked where it holds a mistake with the reader's words beside
// it; the sliders of the weights and the bias; the arrow keys, which step a
// field's number by the sliders' steps.
export function makeFields({ fields, words, sliders }, program) {
  // The sliders belong to the last three answers: weight(0), weight(1), bias.
  const kFirstSlid = 3;

  function mark(verdicts) {
    verdicts.forEach(({ verdict, words: said }, i) => {
      const field = fields[i];
      const mistaken = verdict !== program.Verdict.number;
      field.setAttribute('aria-invalid', String(mistaken));
      if (mistaken) {
        field.setAttribute('aria-describedby', words[i].id);
      } else {
        field.removeAttribute('aria-describedby');
      }
      words[i].textContent = said;
    });
  }

  // Each slider at its field's number, where it holds one.
  function placeSliders() {
    sliders.forEach((slider, i) => {
      const field = fields[kFirstSlid + i];
      const position = program.stepPosition(field.value);
      if (!Number.isNaN(position)) {
        slider.value = String(Math.min(Number(slider.max), Math.max(Number(slider.min), position)));
      }
      slider.setAttribute('aria-valuetext', field.value);
    });
  }

  return {
    // Every field judged and marked, the sliders placed: the verdicts.
    judge() {
      const verdicts = fields.map((field) => program.judgeField(field.value));
      mark(verdicts);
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
          changed();
        });
      });
    },
  };
}
