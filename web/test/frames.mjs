// What the measuring scripts share: the median of samples, and the frame
// interval, which they count their times in.

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The frame interval: the median gap between animation frames over `frames`.
export function frameInterval(page, frames = 120) {
  return page.evaluate((wanted) => new Promise((resolve) => {
    const times = [];
    const frame = (time) => {
      times.push(time);
      if (times.length <= wanted) {
        requestAnimationFrame(frame);
      } else {
        const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
        resolve(gaps[Math.floor(gaps.length / 2)]);
      }
    };
    requestAnimationFrame(frame);
  }), frames);
}
