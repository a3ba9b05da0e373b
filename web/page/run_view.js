// What the page shows of a run in words: the status, the sum with the
// current numbers, the table and the transcript as the program wrote them
// (their start, when they are long), the messages, and the downloads of
// standard output and of the picture.
import { kAnswerNames } from './state.js';

export function makeRunView(elements) {
  const {
    status, formula, heldNote, table, tableNote, output, outputNote, messages, downloadTable,
    downloadPicture, exitWords,
  } = elements;
  // The most of a stream put into the page's text at once.
  const kShownBytes = 32 * 1024;
  const decoder = new TextDecoder();
  let tableUrl = null;
  let pictureUrl = null;
  let passing = false;  // the click that downloads the picture just made

  // `bytes` from `start` to `end` if they fit in kShownBytes, else their
  // start; the text and where it stopped.
  function startOf(bytes, start, end) {
    if (end - start <= kShownBytes) {
      return { text: decoder.decode(bytes.subarray(start, end)), whole: true };
    }
    // Whole lines, unless that would keep less than half of it.
    const lastLine = bytes.subarray(start, start + kShownBytes).lastIndexOf(10);
    const stop = lastLine >= kShownBytes / 2 ? start + lastLine + 1 : start + kShownBytes;
    return { text: decoder.decode(bytes.subarray(start, stop)), whole: false, stop };
  }

  // The status: its state, its words, and the run's exit status where the
  // program ended by itself (none while it runs, and none once stopped).
  function showStatus(state, text, exitStatus = null) {
    status.dataset.state = state;
    if (exitStatus === null) {
      delete status.dataset.exit;
    } else {
      status.dataset.exit = String(exitStatus);
    }
    // Announced once a change: only its outcome changes the words.
    if (status.textContent !== text) {
      status.textContent = text;
    }
  }

  // Offers `blob`, standard output, for download; none when it is null.
  function setDownload(blob) {
    if (tableUrl) {
      URL.revokeObjectURL(tableUrl);
      tableUrl = null;
    }
    if (blob === null) {
      downloadTable.removeAttribute('href');
      downloadTable.textContent = 'Download standard output (no run)';
      return;
    }
    tableUrl = URL.createObjectURL(blob);
    downloadTable.href = tableUrl;
    downloadTable.textContent = `Download standard output (${blob.size} bytes)`;
  }

  // What the table shows, in a sentence.
  function tableWords({ size, complete, shown, counts }) {
    const [minus, zero, plus] = counts;
    const cell = (count, value) => `${count} cell${count === 1 ? '' : 's'} ${value}`;
    const cells = `${cell(minus, -1)}, ${cell(zero, 0)}, ${cell(plus, 1)}`;
    if (shown === size) {
      return `a ${size} by ${size} table: ${cells}`;
    }
    return complete > 0
      ? `a table of ${size} columns, of which ${complete} rows arrived; the top-left ` +
        `${shown} by ${shown} cells are pictured: ${cells}`
      : `a table whose first row did not arrive whole (${size} cells of it did); its first ` +
        `cell is pictured: ${cells}`;
  }

  // The run's outcome in plain words, with its state; the console's words
  // (its exit status) go in the fold with the transcript.
  function outcomeWords(reply, table, asTyped) {
    const { status: exitStatus, stopped, aborted } = reply;
    if (aborted !== null) {
      return ['aborted', `The program ended abnormally: ${aborted}`,
        'No exit status: the program ended abnormally.'];
    }
    const shows = !table ? 'no table'
      : table.size === 0 ? 'an empty table, as the minimum is not below the maximum'
        : tableWords(table);
    if (stopped) {
      return ['stopped', `Stopped by the page, as the program wrote more than ${reply.limit} ` +
        `bytes of ${stopped === 'output' ? 'its table' : 'messages'}. It shows ${shows}.`,
      `No exit status: the page stopped the program, which wrote more than ${reply.limit} bytes ` +
        `to standard ${stopped === 'output' ? 'output' : 'error'}.`];
    }
    const exit = `Exit status ${exitStatus}: ${exitStatus === 0 ? 'the program did all it had to'
      : 'a message on standard error says what went wrong'}.`;
    const held = asTyped ? '' : ', from the values it held, as it did not read the answers as ' +
      'typed (see the marked field)';
    if (exitStatus === 0) {
      return ['ended', `Done: ${shows}${held}.`, exit];
    }
    return ['failed', `The program stopped at a mistake in the answers${asTyped
      ? ' (see the marked field)' : ''} and gave ${shows}${held}.`, exit];
  }

  return {
    tableWords,

    // The sum with the numbers the run holds; `held` the calculator's texts.
    showFormula(held) {
      const { bias, weight0, weight1 } = held;
      const term = (text) => (text.startsWith('-') ? `(${text})` : text);
      formula.querySelector('.numbers').textContent =
        `= ${term(bias)} + ${term(weight0)} × input 0 + ${term(weight1)} × input 1`;
    },

    // Which values came from failed reads, when some did.
    showHeld(texts, read) {
      const kept = kAnswerNames.flatMap((name, i) => (read[i] ? [] : [`${name} kept ${texts[i]}`]));
      heldNote.textContent = kept.length === 0 ? ''
        : `The run failed part-way, so this table and picture come from values other than ` +
          `those typed: ${kept.join(', ')}, as ${kept.length === 1 ? 'its read' : 'their reads'} ` +
          'failed.';
    },

    showNotRun(missing) {
      showStatus('missing', `Not run: no answer for ${missing.join(', ')}`);
      for (const element of [table, output, messages, tableNote, outputNote, heldNote, exitWords]) {
        element.textContent = '';
      }
      setDownload(null);
      downloadPicture.removeAttribute('href');
    },

    showRunning() {
      status.dataset.state = 'running';
      delete status.dataset.exit;
    },

    // The program could not be loaded, or not run: why.
    showFailed(error, { loading = false } = {}) {
      showStatus('aborted', `The program could not ${loading ? 'be loaded' : 'run'}: ${error}`);
    },

    // The run's end: its table and transcript (their start), its messages,
    // the downloads, and the status.
    showResult(reply, asTyped) {
      const bytes = reply.output.subarray(0, reply.outputLength);
      const transcript = startOf(bytes, 0, bytes.length);
      output.textContent = transcript.text;
      outputNote.textContent = transcript.whole ? ''
        : `Shown: the first ${transcript.stop} bytes of ${bytes.length}; the download holds all.`;
      const shown = reply.tableStart < 0 ? { text: '', whole: true }
        : startOf(bytes, reply.tableStart, bytes.length);
      table.textContent = shown.text;
      tableNote.textContent = shown.whole ? ''
        : `Shown: the first ${shown.stop - reply.tableStart} bytes of the table ` +
          `(${shown.text.split('\n').length - 1} whole rows); the download holds all of ` +
          `standard output, ${bytes.length} bytes.`;
      messages.textContent = reply.messages;
      setDownload(reply.download);
      downloadPicture.href = '#';
      const [state, words, exit] = outcomeWords(reply, reply.table, asTyped);
      const ended = reply.aborted === null && !reply.stopped;
      showStatus(state, words, ended ? reply.status : null);
      exitWords.textContent = exit;
    },

    // The picture's download, made anew at each click, so that it holds
    // what the picture shows then (learning's marks too): `png` gives its
    // Blob.
    offerPicture(png) {
      downloadPicture.addEventListener('click', (event) => {
        if (passing || !downloadPicture.hasAttribute('href')) {
          return;
        }
        event.preventDefault();
        png().then((blob) => {
          if (pictureUrl) {
            URL.revokeObjectURL(pictureUrl);
          }
          pictureUrl = URL.createObjectURL(blob);
          downloadPicture.href = pictureUrl;
          passing = true;
          downloadPicture.click();
          passing = false;
        });
      });
    },
  };
}
