// The picture of the table: one pixel a cell on the canvas (the page scales
// it up), and over it, in an SVG whose units are cells, the decision line,
// the line before learning's last step, the weights' arrow, learning's
// examples and the pointed cell; ticks along both axes. A table of few cells
// a side shows the neuron's two sides finely behind its cells, which are
// then drawn smaller. It draws what it is given: the cells, the neuron's
// outputs across the picture, and where values fall as fractions of the
// picture's side.
export function makePicture({
  canvas, overlay, boundary, boundaryBefore, arrow, cursor, marks, ticks, legend, axisNames,
}) {
  // The cells' colours, as the legend shows them: -1, 0 and 1. Told apart
  // with each kind of colour-blindness, in light and dark mode alike.
  const kColours = [[0x00, 0x72, 0xb2], [0xf0, 0xe4, 0x42], [0xd5, 0x5e, 0x00]];
  // Behind few cells, the sides of the line in the same colours, paler.
  const kPale = kColours.map((colour) => colour.map((c) => Math.round(c + (255 - c) * 0.6)));
  // The most pixels a side; a larger table is sampled at pixel centres.
  const kLargestSide = 2048;
  // A table of at most this many cells a side shows the sides behind them,
  // on a canvas of kFineSide pixels a side, each cell a square of kCellPart
  // of its room.
  const kFewCells = 8;
  const kFineSide = 256;
  const kCellPart = 0.6;
  // A tick label's width in characters of the axes' monospace font, and its
  // height, in em; labels closer than that are left out.
  const kCharacterWidth = 0.62;
  const kLabelHeight = 1.3;
  const kMarkRadius = 14;
  // The downloaded picture's side in pixels at least, and its margins.
  const kPngSide = 480;

  const context = canvas.getContext('2d');
  let side = 0;  // cells a side, 0 when there is no picture
  let lastTicks = { top: [], left: [] };
  let lastExamples = [];
  let lastLines = { boundary: null, before: null, arrow: null };
  // The picture's side on the page, and the axes' em, kept so that laying
  // out ticks never waits for the page's layout.
  let length = canvas.getBoundingClientRect().width;
  let figureWidth = canvas.closest('.figure').getBoundingClientRect().width;
  const em = parseFloat(getComputedStyle(ticks.top).fontSize) || 12;

  // Packed as ImageData's bytes lie in memory: red first.
  const pack = ([r, g, b]) => new Uint32Array(new Uint8Array([r, g, b, 255]).buffer)[0];
  const packed = kColours.map(pack);
  const packedPale = kPale.map(pack);
  const codeOf = (output) => (output < 0 ? 0 : output > 0 ? 2 : 1);

  // `cells`, `shown` a side, one code (0, 1, 2 for -1, 0, 1) each; `fine`,
  // where there are few, the neuron's outputs at `fine.side` points a side.
  function draw(cells, shown, fine = null) {
    const few = fine !== null && shown <= kFewCells;
    // Few cells get rooms of whole pixels, so that the picture's PNG, a
    // whole number of pixels to each of the canvas's, keeps them whole.
    const pixels = few ? shown * Math.ceil(kFineSide / shown) : Math.min(shown, kLargestSide);
    if (canvas.width !== pixels) {
      canvas.width = pixels;
      canvas.height = pixels;
    }
    if (few) {
      drawFew(pixels, cells, shown, fine);
    } else {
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
    }
    side = shown;
    overlay.setAttribute('viewBox', `0 0 ${shown} ${shown}`);
  }

  // The sides finely, a pixel a point scaled up, and each cell a smaller
  // square in its room.
  function drawFew(pixels, cells, shown, fine) {
    const points = new ImageData(fine.side, fine.side);
    const words = new Uint32Array(points.data.buffer);
    fine.outputs.forEach((output, i) => { words[i] = packedPale[codeOf(output)]; });
    const small = new OffscreenCanvas(fine.side, fine.side);
    small.getContext('2d').putImageData(points, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(small, 0, 0, pixels, pixels);
    const room = pixels / shown;
    const inset = Math.round((room * (1 - kCellPart)) / 2);
    for (let row = 0; row < shown; row += 1) {
      for (let column = 0; column < shown; column += 1) {
        const [r, g, b] = kColours[cells[row * shown + column]];
        context.fillStyle = `rgb(${r}, ${g}, ${b})`;
        context.fillRect(column * room + inset, row * room + inset, room - 2 * inset, room - 2 * inset);
      }
    }
  }

  function clear() {
    context.clearRect(0, 0, canvas.width, canvas.height);
    side = 0;
    showExamples([]);
    showBoundary(null);
    showBoundaryBefore(null);
    showArrow(null);
    showCursor(null);
    showTicks({ top: [], left: [] });
  }

  // A line of the overlay from `from` to `to`, each [row, column] as
  // fractions of the side, with `ends` (the program's numbers) for its data
  // attributes; hidden when `line` is null.
  function showLine(group, line) {
    if (!line || side === 0) {
      group.style.display = 'none';
      group.removeAttribute('data-from');
      group.removeAttribute('data-to');
      return;
    }
    const { from, to, ends } = line;
    for (const stroke of group.querySelectorAll('line')) {
      stroke.setAttribute('x1', from[1] * side);
      stroke.setAttribute('y1', from[0] * side);
      stroke.setAttribute('x2', to[1] * side);
      stroke.setAttribute('y2', to[0] * side);
    }
    group.dataset.from = ends.from;
    group.dataset.to = ends.to;
    group.style.display = '';
  }

  function showBoundary(line) {
    lastLines.boundary = line;
    showLine(boundary, line);
  }

  // The line before learning's last step, faint.
  function showBoundaryBefore(line) {
    lastLines.before = line;
    showLine(boundaryBefore, line);
  }

  // The arrow from the line towards where the sum is above zero.
  function showArrow(line) {
    lastLines.arrow = line;
    showLine(arrow, line);
    if (line && side > 0) {
      const dx = (line.to[1] - line.from[1]) * side;
      const dy = (line.to[0] - line.from[0]) * side;
      const angle = (Math.atan2(dy, dx) * 180) / Math.PI;
      arrow.querySelector('.head').setAttribute('transform',
        `translate(${line.to[1] * side} ${line.to[0] * side}) rotate(${angle.toFixed(2)}) ` +
        `scale(${(Math.hypot(dx, dy) / 4).toFixed(4)})`);
    }
  }

  // The radius of an example's mark in cells: at most kMarkRadius pixels.
  const markRadius = () => (side === 0 ? 0 : Math.min(0.3, kMarkRadius / (length / side || 1)));

  // Learning's examples, each { row, column, target, right, current }: a
  // disc in its cell holding + for a target of 1 or - for -1, its ring solid
  // where the output is right and dashed where it is wrong; the current
  // one (the last step's) ringed again.
  function showExamples(list) {
    lastExamples = list;
    const radius = markRadius();
    const namespace = 'http://www.w3.org/2000/svg';
    const make = (name, attributes) => {
      const element = document.createElementNS(namespace, name);
      Object.entries(attributes).forEach(([key, value]) => element.setAttribute(key, value));
      return element;
    };
    marks.replaceChildren(...(side === 0 ? [] : list).map(({ row, column, target, right, current }) => {
      const mark = make('g', {
        class: `mark ${right ? 'right' : 'wrong'}${current ? ' current' : ''}`,
        transform: `translate(${column + 0.5} ${row + 0.5})`,
      });
      Object.assign(mark.dataset, { row, column, target, right });
      if (current) {
        mark.append(make('circle', { class: 'under-way', r: radius * 1.45 }));
      }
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

  // The picture as PNG, as the page shows it: the cells (each a square of
  // whole pixels, the picture at least kPngSide a side), the lines, the
  // arrow and the examples' marks over them, the ticks with their labels,
  // the axes' names and the legend.
  function png() {
    const scale = Math.max(1, Math.ceil(kPngSide / canvas.width));
    const picture = canvas.width * scale;
    const font = 14;
    const labelWidth = Math.max(0, ...lastTicks.left.map(({ text }) => text.length)) * font * 0.62;
    const left = Math.ceil(labelWidth + font * 2.5);
    const top = font * 4;
    const legendItems = [...legend.querySelectorAll('li')].map((item) => ({
      text: item.textContent,
      swatch: getComputedStyle(item.querySelector('.swatch')).backgroundColor,
    }));
    const width = left + picture + font * 2;
    const height = top + picture + font * 2 + legendItems.length * font * 1.6;
    const large = document.createElement('canvas');
    large.width = width;
    large.height = Math.ceil(height);
    const drawing = large.getContext('2d');
    drawing.fillStyle = '#ffffff';
    drawing.fillRect(0, 0, large.width, large.height);
    drawing.imageSmoothingEnabled = false;
    drawing.drawImage(canvas, left, top, picture, picture);
    drawing.strokeStyle = '#767676';
    drawing.strokeRect(left - 0.5, top - 0.5, picture + 1, picture + 1);
    const at = ([row, column]) => [left + column * picture, top + row * picture];
    const stroke = (line, colour, widthPx, dash = []) => {
      drawing.save();
      drawing.strokeStyle = colour;
      drawing.lineWidth = widthPx;
      drawing.setLineDash(dash);
      drawing.beginPath();
      drawing.moveTo(...at(line.from));
      drawing.lineTo(...at(line.to));
      drawing.stroke();
      drawing.restore();
    };
    if (lastLines.before) {
      stroke(lastLines.before, '#ffffff', 4);
      stroke(lastLines.before, '#000000', 2, [6, 6]);
    }
    if (lastLines.boundary) {
      stroke(lastLines.boundary, '#ffffff', 6);
      stroke(lastLines.boundary, '#000000', 2.5);
    }
    if (lastLines.arrow) {
      stroke(lastLines.arrow, '#ffffff', 6);
      stroke(lastLines.arrow, '#000000', 2.5);
      const [x0, y0] = at(lastLines.arrow.from);
      const [x1, y1] = at(lastLines.arrow.to);
      const angle = Math.atan2(y1 - y0, x1 - x0);
      drawing.fillStyle = '#000000';
      drawing.beginPath();
      drawing.moveTo(x1, y1);
      drawing.lineTo(x1 - 12 * Math.cos(angle - 0.4), y1 - 12 * Math.sin(angle - 0.4));
      drawing.lineTo(x1 - 12 * Math.cos(angle + 0.4), y1 - 12 * Math.sin(angle + 0.4));
      drawing.fill();
    }
    const cell = side === 0 ? 0 : picture / side;
    const radius = markRadius() * cell;
    for (const { row, column, target, right, current } of side === 0 ? [] : lastExamples) {
      const [x, y] = [left + (column + 0.5) * cell, top + (row + 0.5) * cell];
      drawing.save();
      drawing.fillStyle = '#ffffff';
      drawing.strokeStyle = '#000000';
      drawing.lineWidth = right ? 2 : 3;
      drawing.setLineDash(right ? [] : [4, 3]);
      if (current) {
        drawing.beginPath();
        drawing.arc(x, y, radius * 1.45, 0, 2 * Math.PI);
        drawing.stroke();
      }
      drawing.beginPath();
      drawing.arc(x, y, radius, 0, 2 * Math.PI);
      drawing.fill();
      drawing.stroke();
      drawing.setLineDash([]);
      drawing.lineWidth = 2;
      drawing.beginPath();
      drawing.moveTo(x - radius / 2, y);
      drawing.lineTo(x + radius / 2, y);
      if (target > 0) {
        drawing.moveTo(x, y - radius / 2);
        drawing.lineTo(x, y + radius / 2);
      }
      drawing.stroke();
      drawing.restore();
    }
    drawing.fillStyle = '#1a1a1a';
    drawing.strokeStyle = '#1a1a1a';
    drawing.font = `${font}px ui-monospace, monospace`;
    drawing.textBaseline = 'alphabetic';
    drawing.textAlign = 'center';
    drawing.fillText(axisNames.across, left + picture / 2, font * 1.5);
    for (const { at: where, text } of lastTicks.top) {
      const x = left + where * picture;
      drawing.fillRect(x - 0.5, top - 6, 1, 6);
      drawing.fillText(text, Math.min(Math.max(x, left + (text.length * font * 0.62) / 2),
        left + picture - (text.length * font * 0.62) / 2), top - 9);
    }
    drawing.textAlign = 'right';
    drawing.textBaseline = 'middle';
    for (const { at: where, text } of lastTicks.left) {
      const y = top + where * picture;
      drawing.fillRect(left - 6, y - 0.5, 6, 1);
      drawing.fillText(text, left - 9, y);
    }
    drawing.save();
    drawing.translate(font, top + picture / 2);
    drawing.rotate(-Math.PI / 2);
    drawing.textAlign = 'center';
    drawing.fillText(axisNames.down, 0, 0);
    drawing.restore();
    drawing.textAlign = 'left';
    legendItems.forEach(({ text, swatch }, i) => {
      const y = top + picture + font * 2 + i * font * 1.6;
      if (swatch === 'rgba(0, 0, 0, 0)') {
        // The lines' swatches are strokes, not colours.
        drawing.fillRect(left, y - 1, font, 2);
      } else {
        drawing.fillStyle = swatch;
        drawing.fillRect(left, y - font / 2, font, font);
        drawing.strokeRect(left - 0.5, y - font / 2 - 0.5, font + 1, font + 1);
      }
      drawing.fillStyle = '#1a1a1a';
      drawing.fillText(text, left + font * 1.6, y);
    });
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

  return {
    draw, clear, showBoundary, showBoundaryBefore, showArrow, showCursor, showExamples, showTicks,
    cellAt, png, fewCells: kFewCells,
  };
}
