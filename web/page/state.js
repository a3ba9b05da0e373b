// The page's state: the six answers as typed (the fields of these ids, which
// `byId` finds), the presets that fill them, and the address that holds
// them, so that a link gives the same page.

// The answers' fields, in the order the program asks them.
export const kAnswerIds = ['minimum', 'maximum', 'increment', 'weight0', 'weight1', 'bias'];
// Their names as the program's prompts and messages give them.
export const kAnswerNames = ['minimum', 'maximum', 'increment', 'weight(0)', 'weight(1)', 'bias'];

export function makeState(byId) {
  const fields = kAnswerIds.map(byId);
  const presetMenu = byId('preset');
  // Each preset's six answers, in the order of kAnswerIds. The gates take the
  // inputs 0 and 1; true is 1 and false -1.
  const kPresets = new Map([
    ['worked', ['-1', '1.5', '0.5', '1', '1', '0']],
    ['and', ['0', '2', '1', '1', '1', '-1.5']],
    ['or', ['0', '2', '1', '1', '1', '-0.5']],
    ['nand', ['0', '2', '1', '-1', '-1', '1.5']],
    ['nor', ['0', '2', '1', '-1', '-1', '0.5']],
    // The order of the sum: 1 + 1e16 rounds to 1e16, so where input 0 is
    // 1e16 and input 1 -1e16 the sum is 0, not the exact 1.
    ['order', ['-1e16', '1.1e16', '1e16', '1', '1', '1']],
  ]);
  // The address is rewritten at most this often: browsers refuse more.
  const kAddressInterval = 250;

  const fieldOf = new Map(kAnswerIds.map((id, i) => [id, fields[i]]));
  let addressTimer = null;
  let addressWritten = 0;
  // What else the address holds besides the answers: [name, value] pairs.
  let moreParams = () => [];

  const texts = () => fields.map((field) => field.value);

  // The preset whose answers the fields hold, or 'own'.
  function presetShown() {
    const now = texts().join('\n');
    for (const [name, answers] of kPresets) {
      if (answers.join('\n') === now) {
        return name;
      }
    }
    return 'own';
  }

  function writeAddress() {
    addressTimer = null;
    addressWritten = performance.now();
    const query = new URLSearchParams([...kAnswerIds.map((id, i) => [id, fields[i].value]),
      ...moreParams()]);
    history.replaceState(null, '', `?${query}`);
  }

  return {
    fields,

    // The answers as the program reads them: the range on the first line,
    // each other answer on a line of its own, each as typed.
    answersText() {
      const [minimum, maximum, increment, weight0, weight1, bias] = texts();
      return `${minimum} ${maximum} ${increment}\n${weight0}\n${weight1}\n${bias}\n`;
    },

    // Fills the fields from the address: each answer it names, as it is;
    // the rest of it for others to read.
    readAddress(search) {
      const query = new URLSearchParams(search);
      for (const [id, field] of fieldOf) {
        if (query.has(id)) {
          field.value = query.get(id);
        }
      }
      return query;
    },

    // `params` gives what else the address holds, as [name, value] pairs.
    keepInAddress(params) {
      moreParams = params;
    },

    // Brings the address up to date with the fields, now or soon.
    keepAddress() {
      if (addressTimer !== null) {
        return;
      }
      const wait = addressWritten + kAddressInterval - performance.now();
      if (wait <= 0) {
        writeAddress();
      } else {
        addressTimer = setTimeout(writeAddress, wait);
      }
    },

    // Fills the fields with a preset's answers.
    choosePreset(name) {
      const answers = kPresets.get(name);
      if (answers) {
        fields.forEach((field, i) => { field.value = answers[i]; });
      }
    },

    // Shows in the menu which preset the fields hold.
    showPreset() {
      presetMenu.value = presetShown();
    },
  };
}
