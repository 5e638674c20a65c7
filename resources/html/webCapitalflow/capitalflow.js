// The capital-flow page. The program sends it, through executeJS, the figures
// (getCapitalInflowData: Period, TradeComparison, TransactionDetails, TradePureValue, every
// number a text) and its style (updateUserConfig: skin, raise, language); the page draws
// them and asks for nothing but to be told it is ready (H5Mounted).
(function () {
  'use strict';

  var SVG = 'http://www.w3.org/2000/svg';
  var TEXTS = {
    'zh-Hans': { comparison: '买卖对比', details: '成交明细', nets: '买卖净额', buy: '买入', sell: '卖出', none: '暂无数据' },
    'zh-Hant': { comparison: '買賣對比', details: '成交明細', nets: '買賣淨額', buy: '買入', sell: '賣出', none: '暫無數據' }
  };
  var state = { data: null, skin: 'black', raise: 'red', language: 'zh-Hans' };

  var query = new URLSearchParams(location.search);
  if (query.get('theme') === 'white') state.skin = 'white';
  if (query.get('lang') === 'hk') state.language = 'zh-Hant';

  function texts() { return TEXTS[state.language] || TEXTS['zh-Hans']; }
  function num(text) { var v = parseFloat(text); return isFinite(v) ? v : 0; }
  function byId(id) { return document.getElementById(id); }
  function clear(node) { while (node.firstChild) node.removeChild(node.firstChild); }
  function el(tag, attrs, parent, text) {
    var node = document.createElementNS(SVG, tag);
    Object.keys(attrs || {}).forEach(function (k) { node.setAttribute(k, attrs[k]); });
    if (text !== undefined) node.textContent = text;
    if (parent) parent.appendChild(node);
    return node;
  }
  function html(tag, className, parent, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    if (parent) parent.appendChild(node);
    return node;
  }
  function applyStyle() {
    document.body.className = (state.skin === 'white' ? 'white' : 'black') + (state.raise === 'green' ? ' green' : '');
  }
  function period() { return (state.data && state.data.Period) || ''; }
  function unitOf(rows) { return rows && rows.length && rows[0].type ? '(' + rows[0].type + ')' : ''; }

  function drawComparison() {
    var svg = byId('pie');
    clear(svg);
    var rows = (state.data && state.data.TradeComparison) || [];
    byId('comparisonTitle').textContent = period() + texts().comparison + unitOf(rows);
    var w = svg.clientWidth || 300, h = svg.clientHeight || 120;
    var r = Math.max(10, Math.min(h / 2 - 6, w / 4)), cx = Math.min(w / 2, r + 24), cy = h / 2;
    if (!rows.length) {
      el('text', { x: w / 2, y: cy, 'text-anchor': 'middle', class: 'muted' }, svg, texts().none);
      return;
    }
    var buy = Math.max(0, num(rows[0].BuyAmount)), sell = Math.max(0, num(rows[0].SellAmount));
    var total = buy + sell || 2, share = (buy + sell ? buy : 1) / total;
    el('circle', { cx: cx, cy: cy, r: r, fill: 'var(--fall)' }, svg);
    if (share >= 1) {
      el('circle', { cx: cx, cy: cy, r: r, fill: 'var(--rise)' }, svg);
    } else if (share > 0) {
      // The buying sector, counter-clockwise from the right-hand point.
      var a = share * 2 * Math.PI, x = cx + r * Math.cos(a), y = cy - r * Math.sin(a);
      el('path', { d: 'M' + cx + ',' + cy + ' L' + (cx + r) + ',' + cy + ' A' + r + ',' + r + ' 0 ' +
                      (share > 0.5 ? 1 : 0) + ',0 ' + x + ',' + y + ' Z', fill: 'var(--rise)' }, svg);
    }
    var lx = cx + r + 24;
    el('rect', { x: lx, y: cy - 22, width: 10, height: 10, fill: 'var(--rise)' }, svg);
    el('text', { x: lx + 16, y: cy - 13 }, svg, texts().buy + ' ' + rows[0].BuyAmount + '  ' + Math.round(share * 100) + '%');
    el('rect', { x: lx, y: cy + 8, width: 10, height: 10, fill: 'var(--fall)' }, svg);
    el('text', { x: lx + 16, y: cy + 17 }, svg, texts().sell + ' ' + rows[0].SellAmount + '  ' + (100 - Math.round(share * 100)) + '%');
  }

  function drawDetails() {
    var box = byId('detailRows');
    clear(box);
    var rows = (state.data && state.data.TransactionDetails) || [];
    byId('detailsTitle').textContent = period() + texts().details + unitOf(rows);
    var largest = 0;
    rows.forEach(function (r) { largest = Math.max(largest, num(r.buy), num(r.sell)); });
    rows.forEach(function (r) {
      var pair = html('div', 'pair', box);
      [['buy', 'var(--rise)'], ['sell', 'var(--fall)']].forEach(function (side, i) {
        var row = html('div', 'row', pair);
        html('span', 'name', row, i === 0 ? r.name : '');
        var track = html('span', 'track', row);
        var bar = html('span', 'bar', track);
        bar.style.width = (largest > 0 ? Math.max(1, 100 * num(r[side[0]]) / largest) : 0) + '%';
        bar.style.background = side[1];
        html('span', 'value', row, r[side[0]]);
      });
    });
  }

  function drawNets() {
    var svg = byId('netBars');
    clear(svg);
    var rows = (state.data && state.data.TradePureValue) || [];
    byId('netsTitle').textContent = period() + texts().nets + unitOf(rows);
    var w = svg.clientWidth || 300, h = svg.clientHeight || 120;
    if (!rows.length)
      return;
    // "max" is the largest net plus 100: the scale leaves the bars a margin.
    var top = 0, bottom = 0;
    rows.forEach(function (r) {
      var v = num(r.value) * (r.PositiveNumber ? 1 : -1);
      top = Math.max(top, v);
      bottom = Math.min(bottom, v);
    });
    var span = top - bottom || 1, plotTop = 18, plotBottom = h - 20;
    var zero = plotTop + (plotBottom - plotTop) * top / span;
    el('line', { x1: 0, x2: w, y1: zero, y2: zero, stroke: 'var(--line)' }, svg);
    var column = w / rows.length, barWidth = Math.min(36, column * 0.5);
    rows.forEach(function (r, i) {
      var v = num(r.value), positive = !!r.PositiveNumber;
      var length = Math.max(1, (plotBottom - plotTop) * v / span);
      var x = column * i + (column - barWidth) / 2;
      var y = positive ? zero - length : zero;
      el('rect', { x: x, y: y, width: barWidth, height: length, fill: positive ? 'var(--rise)' : 'var(--fall)' }, svg);
      el('text', { x: x + barWidth / 2, y: positive ? y - 4 : zero - 4, 'text-anchor': 'middle' }, svg,
         (positive ? '' : '-') + r.value);
      el('text', { x: x + barWidth / 2, y: h - 4, 'text-anchor': 'middle', class: 'muted' }, svg, r.name);
    });
  }

  function draw() {
    drawComparison();
    drawDetails();
    drawNets();
  }

  var calls = {
    getCapitalInflowData: function (params) { state.data = params || null; draw(); },
    updateUserConfig: function (params) {
      params = params || {};
      if (params.skin) state.skin = params.skin;
      if (params.raise) state.raise = params.raise;
      if (params.language) state.language = params.language;
      applyStyle();
      draw();
    }
  };
  // The program's calls: {id, payload: {name, params}} as text.
  window.executeJS = function (text) {
    var call;
    try { call = JSON.parse(text); } catch (e) { return; }
    var payload = call && call.payload;
    if (payload && Object.prototype.hasOwnProperty.call(calls, payload.name))
      calls[payload.name](payload.params);
  };
  window.addEventListener('resize', draw);
  applyStyle();
  draw();
  if (typeof window.executeNative === 'function')
    window.executeNative(JSON.stringify({ id: 'H5Mounted', payload: { command: 'msg', content: 'H5Mounted', params: {} } }));
})();
