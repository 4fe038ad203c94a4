// The live page: fetches /live.json and draws each figure as a small SVG line chart, one line per
// server process, over the last hour. No library: a polyline and a few labels per chart.
"use strict";
(function () {
  const NS = "http://www.w3.org/2000/svg";
  const COLOURS = ["#24507a", "#c0392b", "#1f7a4d", "#a86400", "#6c3483", "#117a8b", "#7f8c8d", "#d35400"];
  const W = 400, H = 170, L = 44, R = 8, T = 8, B = 20;

  function el(name, attrs, text) {
    const e = document.createElementNS(NS, name);
    for (const k in attrs) e.setAttribute(k, attrs[k]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function label(v, ms) {
    if (ms) v = v / 1000;
    if (v >= 1000) return (v / 1000).toFixed(1) + "k";
    if (v >= 10 || v === 0) return String(Math.round(v));
    return v.toFixed(2);
  }

  function clock(t) {
    const d = new Date(t * 1000);
    return String(d.getUTCHours()).padStart(2, "0") + ":" + String(d.getUTCMinutes()).padStart(2, "0");
  }

  function draw(figure, data, names) {
    const key = figure.dataset.series;
    const ms = key.startsWith("db_");
    const plot = figure.querySelector(".plot");
    const svg = el("svg", { viewBox: "0 0 " + W + " " + H, preserveAspectRatio: "none", role: "img" });
    const t1 = data.now, t0 = t1 - 3600;
    let top = 0, points = 0;
    names.forEach(n => (data.processes[n][key] || []).forEach(p => { top = Math.max(top, p[1]); }));
    top = top > 0 ? top * 1.15 : 1;
    const x = t => L + (W - L - R) * (t - t0) / 3600;
    const y = v => T + (H - T - B) * (1 - v / top);
    for (let i = 0; i <= 4; i++) {
      const v = top * i / 4;
      svg.appendChild(el("line", { x1: L, x2: W - R, y1: y(v), y2: y(v), stroke: "#e6ebf0" }));
      svg.appendChild(el("text", { x: L - 4, y: y(v) + 3, "text-anchor": "end", class: "axis" }, label(v, ms)));
    }
    for (let i = 0; i <= 4; i++) {
      const t = t0 + 900 * i;
      const anchor = i === 0 ? "start" : i === 4 ? "end" : "middle";
      svg.appendChild(el("text", { x: x(t), y: H - 5, "text-anchor": anchor, class: "axis" }, clock(t)));
    }
    names.forEach((n, i) => {
      const series = (data.processes[n][key] || []).filter(p => p[0] >= t0);
      if (series.length === 0) return;
      points += series.length;
      const colour = COLOURS[i % COLOURS.length];
      svg.appendChild(el("polyline", {
        points: series.map(p => x(p[0]).toFixed(1) + "," + y(p[1]).toFixed(1)).join(" "),
        fill: "none", stroke: colour, "stroke-width": 2, "vector-effect": "non-scaling-stroke"
      }));
      const last = series[series.length - 1];
      svg.appendChild(el("circle", { cx: x(last[0]), cy: y(last[1]), r: 3, fill: colour }));
    });
    plot.replaceChildren(svg);
    figure.dataset.points = String(points);
  }

  function legend(names) {
    const box = document.getElementById("legend");
    box.replaceChildren();
    names.forEach((n, i) => {
      const span = document.createElement("span");
      const swatch = document.createElement("i");
      swatch.style.background = COLOURS[i % COLOURS.length];
      span.appendChild(swatch);
      span.appendChild(document.createTextNode(n));
      box.appendChild(span);
    });
    if (names.length === 0) box.textContent = "No figures yet.";
  }

  async function refresh() {
    try {
      const answer = await fetch("/live.json", { credentials: "same-origin", cache: "no-store" });
      if (!answer.ok) return;
      const data = await answer.json();
      const names = Object.keys(data.processes).sort();
      legend(names);
      document.querySelectorAll(".chart").forEach(f => draw(f, data, names));
    } catch (e) {
      document.getElementById("legend").textContent = "Figures not available: " + e;
    }
  }

  refresh();
  setInterval(refresh, 5000);
})();
