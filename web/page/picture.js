// The picture of the table: one pixel a cell on the canvas (the page scales
// it up), and over it, in an SVG whose units are cells, the decision line,
// learning's examples and the pointed cell; ticks along both axes. It draws
// what it is given: the cells, and where values fall as fractions of the
// picture's side.
export function makePicture({ canvas, overlay, boundary, cursor, marks, ticks }) {
  // The cells' colours, as the legend shows them: -1, 0 and 1. Told apart
  // with each kind of colour-blindness, in light and dark mode alike.
  const kColours = [[0x00, 0x72, 0xb2], [0xf0, 0xe4, 0x42], [0xd5, 0x5e, 0x00]];
  // The most pixels a side; a larger table is sampled at pixel centres.
  const kLargestSide = 2048;
  // A tick label's width in characters of the axes' monospace font, and its
  // height, in em; labels closer than that are left out.
  const kCharacterWidth = 0.62;
  const kLabelHeight = 1.3;
  const kMarkRadius = 14;

  const context = canvas.getContext('2d');
  let side = 0;  // cells a side, 0 when there is no picture
  let lastTicks = { top: [], left: [] };
  let lastExamples = [];
  // The picture's side on the page, and the axes' em, kept so that laying
  // out ticks never waits for the page's layout.
  let length = canvas.getBoundingClientRect().width;
  let figureWidth = canvas.closest('.figure').getBoundingClientRect().width;
  const em = parseFloat(getComputedStyle(ticks.top).fontSize) || 12;

  // Packed as ImageData's bytes lie in memory: red first.
  const packed = kColours.map(([r, g, b]) =>
    new Uint32Array(new Uint8Array([r, g, b, 255]).buffer)[0]);

  function draw(cells, shown) {
    const pixels = Math.min(shown, kLargestSide);
    if (canvas.width !== pixels) {
      canvas.width = pixels;
      canvas.height = pixels;
    }
    const image = context.createImageData(pixels, pixels);
    const words = new Uint32Array(image.data.buffer);
    const cellOf = (pixel) => (pixels === shown ? pixel : Math.floor(((pixel + 0.5) * shown) / pixels));
    for (let y = 0; y < pixels; y += 1) {
      const row = cellOf(y) * shown;
      for (let x = 0; x < pixels; x += 1) {
        words[y * pixels + x] = packed[cells[row + cellOf(x)]];
      }
    }
    context.putImageData(image, 0, 0);
    side = shown;
    overlay.setAttribute('viewBox', `0 0 ${shown} ${shown}`);
  }

  function clear() {
    context.clearRect(0, 0, canvas.width, canvas.height);
    side = 0;
    showExamples([]);
    showBoundary(null);
    showCursor(null);
    showTicks({ top: [], left: [] });
  }

  // The line from `from` to `to`, each [row, column] as fractions of the side,
  // with `ends` for its data attributes; none when `line` is null.
  function showBoundary(line) {
    if (!line || side === 0) {
      boundary.style.display = 'none';
      boundary.removeAttribute('data-from');
      boundary.removeAttribute('data-to');
      return;
    }
    const { from, to, ends } = line;
    for (const stroke of boundary.querySelectorAll('line')) {
      stroke.setAttribute('x1', from[1] * side);
      stroke.setAttribute('y1', from[0] * side);
      stroke.setAttribute('x2', to[1] * side);
      stroke.setAttribute('y2', to[0] * side);
    }
    boundary.dataset.from = ends.from;
    boundary.dataset.to = ends.to;
    boundary.style.display = '';
  }

  // Learning's examples, each { row, column, target, right }: a disc in its
  // cell holding + for a target of 1 or - for -1, its ring solid where the
  // output is right and dashed where it is wrong; at most kMarkRadius pixels.
  function showExamples(list) {
    lastExamples = list;
    const radius = side === 0 ? 0 : Math.min(0.3, kMarkRadius / (length / side || 1));
    const namespace = 'http://www.w3.org/2000/svg';
    const make = (name, attributes) => {
      const element = document.createElementNS(namespace, name);
      Object.entries(attributes).forEach(([key, value]) => element.setAttribute(key, value));
      return element;
    };
    marks.replaceChildren(...(side === 0 ? [] : list).map(({ row, column, target, right }) => {
      const mark = make('g', {
        class: `mark ${right ? 'right' : 'wrong'}`,
        transform: `translate(${column + 0.5} ${row + 0.5})`,
      });
      Object.assign(mark.dataset, { row, column, target, right });
      mark.append(make('circle', { class: 'disc', r: radius }));
      mark.append(make('line', { x1: -radius / 2, y1: 0, x2: radius / 2, y2: 0 }));
      if (target > 0) {
        mark.append(make('line', { x1: 0, y1: -radius / 2, x2: 0, y2: radius / 2 }));
      }
      return mark;
    }));
  }

  function showCursor(cell) {
    if (!cell || side === 0) {
      cursor.style.display = 'none';
      return;
    }
    cursor.setAttribute('transform', `translate(${cell.column} ${cell.row})`);
    cursor.style.display = '';
  }

  // Lays out one axis's ticks, each { at, text } with `at` a fraction of the
  // side, in order of importance: a label that would overlap one already
  // placed, or (down the side) not fit the column of labels, is left out,
  // its tick kept. Across the top, labels stay within the picture's width.
  function layTicks(container, list, across) {
    container.replaceChildren();
    // The column of labels down the side takes at most a third of the
    // figure, whatever labels it holds, so its width never moves the picture.
    const mostCharacters = Math.floor(figureWidth / 3 / (kCharacterWidth * em));
    const placed = [];
    for (const { at, text } of list) {
      const extent = (across ? text.length * kCharacterWidth : kLabelHeight) * em;
      const low = across ? Math.min(Math.max(at * length - extent / 2, 0), length - extent)
        : at * length - extent / 2;
      const fits = (across || text.length <= mostCharacters) &&
        placed.every(([from, to]) => low + extent < from || low > to);
      const tick = document.createElement('span');
      tick.className = 'tick';
      tick.style.setProperty(across ? 'left' : 'top', `${(at * 100).toFixed(3)}%`);
      tick.dataset.value = text;
      if (fits) {
        const label = document.createElement('span');
        label.className = 'tick-label';
        label.textContent = text;
        if (across) {
          label.style.left = `${(low - at * length).toFixed(1)}px`;
        }
        tick.append(label);
        placed.push([low, low + extent]);
      }
      container.append(tick);
    }
    if (!across) {
      // Its labels stand out of the flow: the column is made as wide.
      const widest = Math.min(mostCharacters, Math.max(0, ...list.map(({ text }) => text.length)));
      container.style.width = `${(widest * kCharacterWidth + 0.8).toFixed(2)}em`;
    }
  }

  function showTicks(list) {
    lastTicks = list;
    layTicks(ticks.top, list.top, true);
    layTicks(ticks.left, list.left, false);
  }

  // The cell under a point of the page, or null.
  function cellAt(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    if (side === 0 || box.width === 0) {
      return null;
    }
    const column = Math.floor(((clientX - box.left) / box.width) * side);
    const row = Math.floor(((clientY - box.top) / box.height) * side);
    return row >= 0 && row < side && column >= 0 && column < side ? { row, column } : null;
  }

  // The picture as PNG, each cell a square of whole pixels, at least 480.
  function png() {
    const scale = Math.max(1, Math.ceil(480 / canvas.width));
    const large = document.createElement('canvas');
    large.width = canvas.width * scale;
    large.height = canvas.height * scale;
    const drawing = large.getContext('2d');
    drawing.imageSmoothingEnabled = false;
    drawing.drawImage(canvas, 0, 0, large.width, large.height);
    return new Promise((resolve) => large.toBlob(resolve, 'image/png'));
  }

  // Labels that fit, and the marks' size, depend on the picture's size.
  const observer = new ResizeObserver((entries) => {
    for (const { target, borderBoxSize: [size] } of entries) {
      if (target === canvas) {
        length = size.inlineSize;
      } else {
        figureWidth = size.inlineSize;
      }
    }
    showTicks(lastTicks);
    showExamples(lastExamples);
  });
  observer.observe(canvas);
  observer.observe(canvas.closest('.figure'));

  return { draw, clear, showBoundary, showCursor, showExamples, showTicks, cellAt, png };
}
