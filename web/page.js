// The page: hands the six fields to the program in a worker as the answers to
// its prompts, shows what it writes, and pictures the table it wrote. Every
// change of a field starts a new run and ends one still going.
'use strict';
(() => {
  // The most of standard output (and of standard error) the page takes from
  // one run: the run is stopped there.
  const kOutputLimit = 2 * 1024 * 1024;
  const kFieldIds = ['minimum', 'maximum', 'increment', 'weight0', 'weight1', 'bias'];
  // The table starts right after the last prompt, as no answer is echoed.
  const kLastPrompt = '  please enter bias: ';
  // The picture's pixels: a whole number of them a cell up to this size,
  // one a cell beyond it, and at most the largest size, sampled at the
  // centre of each pixel's place.
  const kPictureSize = 480;
  const kLargestPicture = 2048;
  const kCellColours = new Map([
    ['-1', [0x00, 0x72, 0xb2]],
    [' 0', [0xf0, 0xe4, 0x42]],
    [' 1', [0xd5, 0x5e, 0x00]],
  ]);
  const kUnseenColour = [0xff, 0xff, 0xff];

  const fields = kFieldIds.map((id) => document.getElementById(id));
  const statusLine = document.getElementById('status');
  const outputView = document.getElementById('output');
  const messagesView = document.getElementById('messages');
  const picture = document.getElementById('picture');
  const pictureNote = document.getElementById('picture-note');
  const axisLabels = ['column-first', 'column-last', 'row-first', 'row-last']
    .map((id) => document.getElementById(id));

  document.getElementById('limit').textContent =
    `The page shows at most the first ${kOutputLimit} bytes (2 MiB) of standard output; ` +
    'a run that writes more is stopped there, and the picture shows what arrived.';

  const workerUrl = URL.createObjectURL(new Blob(
    [document.getElementById('worker-source').textContent], { type: 'text/javascript' }));
  let worker = null;
  let running = false;
  let runId = 0;
  let endPending = null;  // a run's end, told once its axes are labelled
  let output = [];
  let messages = [];
  let drawPending = false;

  function startWorker() {
    worker = new Worker(workerUrl);
    worker.onmessage = (event) => {
      if (event.target === worker) {
        receive(event.data);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      running = false;
      showStatus('aborted', `The program could not run: ${event.message}`);
    };
  }

  function showStatus(state, text, exitStatus) {
    statusLine.dataset.state = state;
    if (exitStatus === undefined) {
      statusLine.removeAttribute('data-exit');
    } else {
      statusLine.dataset.exit = String(exitStatus);
    }
    statusLine.textContent = text;
  }

  // The answers as the program reads them: the range on the first line,
  // each other answer on a line of its own, each as typed.
  function answersText() {
    const [minimum, maximum, increment, weight0, weight1, bias] = fields.map((f) => f.value);
    return `${minimum} ${maximum} ${increment}\n${weight0}\n${weight1}\n${bias}\n`;
  }

  function startRun() {
    runId += 1;
    endPending = null;
    if (running) {
      worker.terminate();  // a run cannot be interrupted otherwise
      startWorker();
    }
    output = [];
    messages = [];
    const missing = fields.filter((field) => field.value.trim() === '');
    for (const field of fields) {
      const isMissing = missing.includes(field);
      field.classList.toggle('missing', isMissing);
      field.setAttribute('aria-invalid', String(isMissing));
    }
    if (missing.length > 0) {
      running = false;
      showView();
      drawPicture(null);
      showStatus('missing', `Not run: no answer for ${missing.map((f) => f.id).join(', ')}`);
      return;
    }
    running = true;
    showStatus('running', 'Running');
    worker.postMessage({ type: 'run', id: runId, answers: answersText(), limit: kOutputLimit });
  }

  function receive(message) {
    if (message.type === 'output' || message.type === 'messages') {
      (message.type === 'output' ? output : messages).push(message.text);
      if (!drawPending) {
        drawPending = true;
        requestAnimationFrame(() => {
          drawPending = false;
          if (running) {
            showView();
          }
        });
      }
    } else if (message.type === 'end' && message.id === runId) {
      running = false;
      const table = showView();
      if (table && table.size > 0) {
        // The run is told as ended once its picture is whole, axes included.
        endPending = message;
        worker.postMessage({
          type: 'axes', id: runId, answers: answersText(), lastIndex: table.shown - 1,
        });
      } else {
        endStatus(message);
      }
    } else if (message.type === 'axes' && message.id === runId) {
      if (message.first !== undefined) {
        const labels = [message.first, message.last, message.first, message.last];
        labels.forEach((value, i) => { axisLabels[i].textContent = String(value); });
      }
      endStatus(endPending);
      endPending = null;
    }
  }

  function endStatus({ status, stopped, aborted }) {
    if (stopped) {
      showStatus('stopped', `Stopped by the page: the run wrote more than ${kOutputLimit} bytes ` +
        `to standard ${stopped === 'output' ? 'output' : 'error'}; the beginning is shown`);
    } else if (aborted !== null) {
      showStatus('aborted', `Ended abnormally: ${aborted}`);
    } else {
      showStatus('ended', status === 0 ? 'Ended with exit status 0'
        : `Ended with exit status ${status}: see standard error`, status);
    }
  }

  // Shows the text so far and pictures its table; returns the table.
  function showView() {
    const text = output.join('');
    outputView.textContent = text;
    messagesView.textContent = messages.join('');
    const table = tableOf(text);
    drawPicture(table);
    return table;
  }

  // The table in the program's output: the rows after the last prompt, the
  // last one perhaps cut short. Null when there is none to picture.
  function tableOf(text) {
    const at = text.indexOf(kLastPrompt);
    if (at < 0) {
      return null;
    }
    const lines = text.slice(at + kLastPrompt.length).split('\n');
    const rows = [];
    let complete = 0;
    lines.forEach((line, i) => {
      if (rows.length < i) {
        return;
      }
      const whole = i < lines.length - 1;
      const cells = whole ? line.length - 2 : (line.length - 2) & ~1;
      if (!line.startsWith('  ') || cells % 2 !== 0 || (whole && cells === 0)) {
        return;
      }
      for (let c = 2; c < 2 + cells; c += 2) {
        if (!kCellColours.has(line.substr(c, 2))) {
          return;
        }
      }
      if (cells > 0 || whole) {
        rows.push(line.slice(0, 2 + cells));
        complete += whole ? 1 : 0;
      }
    });
    if (rows.length === 0) {
      return lines.length === 1 && lines[0] === '' ? { size: 0, rows } : null;
    }
    // Every row has as many cells as the first whole one.
    const size = (rows[0].length - 2) / 2;
    const shown = complete >= size ? size : Math.max(1, complete);
    return { size, rows, complete, shown };
  }

  function drawPicture(table) {
    axisLabels.forEach((label) => { label.textContent = ''; });
    const context = picture.getContext('2d');
    if (!table || table.size === 0) {
      context.clearRect(0, 0, picture.width, picture.height);
      picture.setAttribute('aria-label', table ? 'The table is empty' : 'No table');
      pictureNote.textContent = table ? 'The table is empty.' : '';
      return;
    }
    // Of a table cut short, the top-left square of the rows that arrived
    // whole: every one of its cells is known.
    const n = table.shown;
    const pixels = n <= kPictureSize ? n * Math.floor(kPictureSize / n) : Math.min(n, kLargestPicture);
    if (picture.width !== pixels) {
      picture.width = pixels;
      picture.height = pixels;
    }
    const image = context.createImageData(pixels, pixels);
    const columnOf = new Int32Array(pixels);
    for (let x = 0; x < pixels; x += 1) {
      columnOf[x] = 2 + 2 * Math.floor(((x + 0.5) * n) / pixels);
    }
    let at = 0;
    for (let y = 0; y < pixels; y += 1) {
      const row = table.rows[Math.floor(((y + 0.5) * n) / pixels)];
      for (let x = 0; x < pixels; x += 1) {
        const colour = (row && kCellColours.get(row.substr(columnOf[x], 2))) || kUnseenColour;
        image.data[at] = colour[0];
        image.data[at + 1] = colour[1];
        image.data[at + 2] = colour[2];
        image.data[at + 3] = 255;
        at += 4;
      }
    }
    context.putImageData(image, 0, 0);
    const description = describe(table);
    picture.setAttribute('aria-label', description);
    pictureNote.textContent = table.shown < table.size ? `${description}.` : '';
  }

  // What the picture shows, in words.
  function describe({ size, rows, complete, shown }) {
    const counts = new Map([['-1', 0], [' 0', 0], [' 1', 0]]);
    for (const row of rows.slice(0, shown)) {
      for (let c = 2; c < 2 + 2 * shown; c += 2) {
        const cell = row.substr(c, 2);
        counts.set(cell, counts.get(cell) + 1);
      }
    }
    let what = `${size} by ${size} table`;
    if (shown < size) {
      what = complete > 0
        ? `top-left ${shown} by ${shown} cells of a table of ${size} columns, of which ${complete} rows arrived`
        : `first cell of a table whose first row did not arrive whole (${size} cells of it did)`;
    }
    return `Picture of the ${what}: ${counts.get('-1')} cells -1, ${counts.get(' 0')} cells 0, ` +
      `${counts.get(' 1')} cells 1`;
  }

  for (const field of fields) {
    field.addEventListener('input', startRun);
  }
  document.getElementById('answers').addEventListener('submit', (event) => event.preventDefault());
  startWorker();
  startRun();
})();
