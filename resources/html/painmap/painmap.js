// The maximum-pain page: asks the program for {code, month, savedec, data: [{strike, callval,
// putval, totalval}]} with GetPainMapData and draws the call and put pay-outs as stacked bars
// per strike, their total as a line and the strike of the least total (the maximum pain).
(function () {
  'use strict';

  var TEXTS = {
    cn: { pain: '最大痛点', call: '认购价值', put: '认沽价值', total: '总价值', refresh: '刷新', none: '暂无数据' },
    hk: { pain: '最大痛點', call: '認購價值', put: '認沽價值', total: '總價值', refresh: '刷新', none: '暫無數據' }
  };
  var query = new URLSearchParams(location.search);
  var T = TEXTS[query.get('lang') === 'hk' ? 'hk' : 'cn'];
  document.body.className = query.get('theme') === 'white' ? 'white' : 'black';
  var NS = 'http://www.w3.org/2000/svg', data = null, nextId = 1;

  function byId(id) { return document.getElementById(id); }
  function add(svg, tag, attrs, text) {
    var n = document.createElementNS(NS, tag);
    Object.keys(attrs).forEach(function (k) { n.setAttribute(k, attrs[k]); });
    if (text !== undefined) n.textContent = text;
    svg.appendChild(n);
    return n;
  }
  // Large pay-outs in 万 / 亿 so the axis stays short.
  function short(v) {
    var a = Math.abs(v);
    return a >= 1e8 ? (v / 1e8).toFixed(2) + '亿' : a >= 1e4 ? (v / 1e4).toFixed(1) + '万' : v.toFixed(0);
  }

  function draw() {
    var svg = byId('chart');
    while (svg.firstChild) svg.removeChild(svg.firstChild);
    var w = svg.clientWidth || 800, h = svg.clientHeight || 400;
    var rows = (data && data.data) || [];
    byId('title').textContent = data ? (data.code || '') + ' ' + (data.month || '') : '';
    byId('pain').textContent = '';
    if (!rows.length) {
      add(svg, 'text', { x: w / 2, y: h / 2, 'text-anchor': 'middle', class: 'muted' }, T.none);
      return;
    }
    var dec = data.savedec || 0, hi = 0, painAt = 0;
    rows.forEach(function (r, i) {
      hi = Math.max(hi, r.callval + r.putval, r.totalval);
      if (r.totalval < rows[painAt].totalval) painAt = i;
    });
    if (hi <= 0) hi = 1;
    var left = 64, right = w - 16, top = 12, bottom = h - 40;
    var step = (right - left) / rows.length, bar = Math.max(2, step * 0.6);
    function X(i) { return left + step * (i + 0.5); }
    function Y(v) { return bottom - v / hi * (bottom - top); }
    add(svg, 'line', { x1: left, x2: right, y1: bottom, y2: bottom, class: 'axis' });
    add(svg, 'line', { x1: left, x2: left, y1: top, y2: bottom, class: 'axis' });
    for (var g = 0; g <= 4; ++g) {
      var v = hi * g / 4;
      add(svg, 'text', { x: left - 6, y: Y(v) + 4, 'text-anchor': 'end' }, short(v));
    }
    var labelEvery = Math.max(1, Math.ceil(rows.length / Math.max(1, Math.floor((right - left) / 56))));
    var points = [];
    rows.forEach(function (r, i) {
      add(svg, 'rect', { x: X(i) - bar / 2, y: Y(r.callval), width: bar, height: bottom - Y(r.callval), class: 'call' });
      add(svg, 'rect', { x: X(i) - bar / 2, y: Y(r.callval + r.putval), width: bar,
                         height: Y(r.callval) - Y(r.callval + r.putval), class: 'put' });
      points.push(X(i) + ',' + Y(r.totalval));
      if (i % labelEvery === 0)
        add(svg, 'text', { x: X(i), y: bottom + 16, 'text-anchor': 'middle' }, r.strike.toFixed(dec));
    });
    add(svg, 'polyline', { points: points.join(' '), class: 'total' });
    add(svg, 'line', { x1: X(painAt), x2: X(painAt), y1: top, y2: bottom, class: 'mark' });
    byId('pain').textContent = T.pain + ' ' + rows[painAt].strike.toFixed(dec);
  }

  function load() {
    var id = 'pain' + (nextId++);
    window.executeJSCallback = function (text) {
      var reply = JSON.parse(text), result = reply.payload && reply.payload.result;
      if (reply.id !== id) return;
      data = null;
      if (result && result.code === 0 && result.data) { try { data = JSON.parse(result.data); } catch (e) { data = null; } }
      draw();
    };
    executeNative(JSON.stringify({ id: id, payload: { command: 'msg', content: 'GetPainMapData', params: {} } }));
  }

  byId('refresh').textContent = T.refresh;
  byId('refresh').onclick = load;
  byId('legend').innerHTML = '';
  [['call', T.call], ['put', T.put], ['total', T.total]].forEach(function (p) {
    var s = document.createElement('span'), i = document.createElement('i');
    i.style.background = 'var(--' + p[0] + ')';
    s.appendChild(i);
    s.appendChild(document.createTextNode(p[1]));
    byId('legend').appendChild(s);
  });
  window.addEventListener('resize', draw);
  load();
})();
