// The option strategy page. Everything it shows comes from the program through the bridge
// (executeNative with {id, payload: {command: "msg", content, params}}; the answer arrives
// in executeJSCallback with the same id). The program pushes prices through executeJS.
(function () {
  'use strict';

  var TEXTS = {
    cn: { future: '期货', spot: '现货', lot: '合约乘数', callCode: '认购代码', call: '认购', strike: '行权价',
          put: '认沽', putCode: '认沽代码', strategies: '策略', legs: '策略组合', buy: '买入', sell: '卖出',
          hint: '点击左侧价格加入组合', kind: '类型', dir: '方向', num: '手数', price: '价格', theory: '理论价',
          save: '保存策略', remove: '删除策略', track: '加入盈亏表', clear: '清空', payoff: '到期盈亏',
          tables: '盈亏表', del: '删除', open: '开仓价', now: '现价', win: '盈亏', noName: '请输入策略名称',
          noLegs: '组合为空', saved: '已保存', removed: '已删除', tracked: '已加入盈亏表', failed: '操作失败',
          none: '暂无数据', builtin: { 'long call': '买入认购', 'long put': '买入认沽', 'short call': '卖出认购',
          'short put': '卖出认沽' } },
    hk: { future: '期貨', spot: '現貨', lot: '合約乘數', callCode: '認購代碼', call: '認購', strike: '行權價',
          put: '認沽', putCode: '認沽代碼', strategies: '策略', legs: '策略組合', buy: '買入', sell: '賣出',
          hint: '點擊左側價格加入組合', kind: '類型', dir: '方向', num: '手數', price: '價格', theory: '理論價',
          save: '保存策略', remove: '刪除策略', track: '加入盈虧表', clear: '清空', payoff: '到期盈虧',
          tables: '盈虧表', del: '刪除', open: '開倉價', now: '現價', win: '盈虧', noName: '請輸入策略名稱',
          noLegs: '組合為空', saved: '已保存', removed: '已刪除', tracked: '已加入盈虧表', failed: '操作失敗',
          none: '暫無數據', builtin: { 'long call': '買入認購', 'long put': '買入認沽', 'short call': '賣出認購',
          'short put': '賣出認沽' } }
  };
  var query = new URLSearchParams(location.search);
  var T = TEXTS[query.get('lang') === 'hk' ? 'hk' : 'cn'];
  document.body.className = query.get('theme') === 'white' ? 'white' : 'black';

  var state = { code: '', lot: 1, months: [], month: '', monthCode: '', lines: [], dec: 0, flat: '',
                prices: {}, prev: {}, strategies: [], legs: [], chosen: '', tables: [] };
  var pending = {}, nextId = 1;

  function byId(id) { return document.getElementById(id); }
  function el(tag, className, parent, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    if (parent) parent.appendChild(node);
    return node;
  }
  function num(text) { var v = parseFloat(text); return isFinite(v) ? v : 0; }
  function fixed(v, d) { return (Math.abs(v) < 1e-9 ? 0 : v).toFixed(d); }
  function status(text) { byId('status').textContent = text || ''; }

  // One command; done(data) with the parsed answer, or done(null) when it failed.
  function ask(content, params, done) {
    var id = 'opt' + (nextId++);
    pending[id] = done || function () {};
    executeNative(JSON.stringify({ id: id, payload: { command: 'msg', content: content, params: params || {} } }));
  }
  window.executeJSCallback = function (text) {
    var reply = JSON.parse(text), done = pending[reply.id];
    if (!done) return;
    delete pending[reply.id];
    var result = reply.payload && reply.payload.result;
    if (!result || result.code !== 0) { done(null); return; }
    var data = {};
    if (result.data) { try { data = JSON.parse(result.data); } catch (e) { data = {}; } }
    done(data);
  };
  window.executeJS = function (text) {
    var call = JSON.parse(text), p = (call.payload && call.payload.params) || {};
    if (call.payload.name === 'SendBasePrice') {
      byId(p.future ? 'futurePrice' : 'spotPrice').textContent = p.new_price;
    } else if (call.payload.name === 'SendOptQuote') {
      state.prices[p.code] = p.new_price;
      state.prev[p.code] = p.prev_close;
      drawChain();
      drawLegs();
      drawTables();
    }
  };

  function priceOf(code) { return state.prices[code] !== undefined ? state.prices[code] : ''; }
  function priceClass(code) {
    var now = num(state.prices[code]), prev = num(state.prev[code]);
    return !prev || !now ? '' : now > prev ? 'up' : now < prev ? 'down' : '';
  }

  function drawMonths() {
    var box = byId('months');
    box.innerHTML = '';
    state.months.forEach(function (m) {
      var b = el('button', m.month === state.month ? 'on' : '', box, m.month_code);
      b.title = m.month;
      b.onclick = function () { chooseMonth(m.month); };
    });
  }

  function drawChain() {
    var body = byId('chainRows');
    body.innerHTML = '';
    if (!state.lines.length) {
      var td = el('td', 'muted', el('tr', '', body), T.none);
      td.colSpan = 5;
      return;
    }
    state.lines.forEach(function (line) {
      var tr = el('tr', line.strike === state.flat ? 'flat' : '', body);
      el('td', 'muted', tr, line.call.code);
      var c = el('td', 'price ' + priceClass(line.call.code), tr, priceOf(line.call.code));
      el('td', 'strike', tr, line.strike);
      var p = el('td', 'price ' + priceClass(line.put.code), tr, priceOf(line.put.code));
      el('td', 'muted', tr, line.put.code);
      c.onclick = function () { addLeg(line, true); };
      p.onclick = function () { addLeg(line, false); };
    });
  }

  function direction() { return document.querySelector('input[name=dir]:checked').value === 'long'; }
  function addLeg(line, call) {
    var code = call ? line.call.code : line.put.code;
    state.legs.push({ code: code, strike: line.strike, call: call, long: direction(), num: 1, theory: '' });
    state.chosen = '';
    drawStrategies();
    drawLegs();
  }

  function theoryPrices() {
    var base = byId('futurePrice').textContent;
    if (!num(base)) base = byId('spotPrice').textContent;
    state.legs.forEach(function (leg) {
      ask('ReqTheoryPrice', { code: leg.code, base_price: base }, function (data) {
        leg.theory = data ? data.theory_price : '';
        drawLegs();
      });
    });
  }

  function drawLegs() {
    var body = byId('legRows');
    body.innerHTML = '';
    state.legs.forEach(function (leg, i) {
      var tr = el('tr', '', body);
      el('td', '', tr, leg.call ? T.call : T.put);
      el('td', '', tr, leg.strike);
      el('td', leg.long ? 'up' : 'down', tr, leg.long ? T.buy : T.sell);
      var n = el('input', '', el('td', '', tr));
      n.type = 'number'; n.min = 1; n.value = leg.num;
      n.onchange = function () { leg.num = Math.max(1, parseInt(n.value, 10) || 1); drawPayoff(); };
      el('td', priceClass(leg.code), tr, priceOf(leg.code));
      el('td', 'muted', tr, leg.theory);
      var x = el('button', '', el('td', '', tr), '×');
      x.onclick = function () { state.legs.splice(i, 1); drawLegs(); };
    });
    drawPayoff();
  }

  // The pay-off at expiry over the month's strikes: each leg's value less (long) or plus
  // (short) what it costs now, times lots and the contract size.
  function payoffAt(s, legs, costOf) {
    return legs.reduce(function (sum, leg) {
      var k = num(leg.strike), value = leg.call ? Math.max(s - k, 0) : Math.max(k - s, 0);
      return sum + (leg.long ? 1 : -1) * (value - costOf(leg)) * leg.num * state.lot;
    }, 0);
  }
  function drawPayoff() {
    var svg = byId('payoff'), NS = 'http://www.w3.org/2000/svg';
    while (svg.firstChild) svg.removeChild(svg.firstChild);
    var w = svg.clientWidth || 400, h = svg.clientHeight || 120;
    function add(tag, attrs, text) {
      var n = document.createElementNS(NS, tag);
      Object.keys(attrs).forEach(function (k) { n.setAttribute(k, attrs[k]); });
      if (text !== undefined) n.textContent = text;
      svg.appendChild(n);
      return n;
    }
    var xs = state.lines.map(function (l) { return num(l.strike); });
    if (!state.legs.length || xs.length < 2) {
      add('text', { x: w / 2, y: h / 2, 'text-anchor': 'middle', class: 'muted' }, state.legs.length ? T.none : T.noLegs);
      return;
    }
    var ys = xs.map(function (s) { return payoffAt(s, state.legs, function (leg) { return num(priceOf(leg.code)); }); });
    var lo = Math.min.apply(null, ys.concat([0])), hi = Math.max.apply(null, ys.concat([0]));
    if (hi - lo < 1e-9) { hi += 1; lo -= 1; }
    var left = 56, right = w - 10, top = 8, bottom = h - 18;
    function X(s) { return left + (s - xs[0]) / (xs[xs.length - 1] - xs[0]) * (right - left); }
    function Y(v) { return top + (hi - v) / (hi - lo) * (bottom - top); }
    add('line', { x1: left, x2: right, y1: Y(0), y2: Y(0), class: 'axis' });
    add('line', { x1: left, x2: left, y1: top, y2: bottom, class: 'axis' });
    add('rect', { x: left, y: top, width: right - left, height: Math.max(0, Y(0) - top), class: 'gain' });
    add('rect', { x: left, y: Y(0), width: right - left, height: Math.max(0, bottom - Y(0)), class: 'loss' });
    add('polyline', { points: xs.map(function (s, i) { return X(s) + ',' + Y(ys[i]); }).join(' '), class: 'curve' });
    add('text', { x: left - 4, y: top + 10, 'text-anchor': 'end' }, fixed(hi, 0));
    add('text', { x: left - 4, y: bottom, 'text-anchor': 'end' }, fixed(lo, 0));
    add('text', { x: left, y: h - 4 }, fixed(xs[0], state.dec));
    add('text', { x: right, y: h - 4, 'text-anchor': 'end' }, fixed(xs[xs.length - 1], state.dec));
  }

  function strategyName(s) { return s.public ? (T.builtin[s.stra_name] || s.stra_name) : s.stra_name; }
  function drawStrategies() {
    var box = byId('strategies');
    box.innerHTML = '';
    state.strategies.forEach(function (s) {
      var li = el('li', (s.public ? '' : 'own') + (state.chosen === s.stra_name ? ' on' : ''), box, strategyName(s));
      li.onclick = function () { chooseStrategy(s); };
    });
  }
  function chooseStrategy(s) {
    ask('ReqStrategyInfo', { month: state.month, stra_name: s.stra_name, public: !!s.public }, function (data) {
      if (!data) { status(T.failed); return; }
      state.chosen = s.stra_name;
      byId('name').value = s.public ? '' : s.stra_name;
      state.legs = (data.data || []).map(function (l) {
        return { code: l.code, strike: l.strike, call: !!l.call, long: !!l.long, num: l.num || 1, theory: '' };
      });
      drawStrategies();
      drawLegs();
      theoryPrices();
    });
  }
  function loadStrategies(then) {
    ask('ReqStrategyList', { month: state.month }, function (data) {
      state.strategies = (data && data.data) || [];
      drawStrategies();
      if (then) then();
    });
  }

  function drawTables() {
    var box = byId('tables');
    box.innerHTML = '';
    if (!state.tables.length) { el('div', 'muted', box, T.none); return; }
    state.tables.forEach(function (t) {
      var div = el('div', 'table', box), title = el('div', 'title', div);
      var total = 0;
      (t.info || []).forEach(function (h) {
        var now = priceOf(h.code);
        if (now !== '') total += (h.long ? 1 : -1) * (num(now) - num(h.open_price)) * h.num * state.lot;
      });
      el('span', '', title, t.stra_name + '  ' + T.win + ' ');
      el('b', total > 0 ? 'up' : total < 0 ? 'down' : '', title, fixed(total, 2));
      var del = el('button', '', title, T.del);
      del.onclick = function () {
        ask('RecvDelWinLossCalc', { stra_id: t.stra_id }, function () { loadTables(); });
      };
      var table = el('table', '', div), head = el('tr', '', table);
      [T.kind, T.strike, T.dir, T.num, T.open, T.now].forEach(function (x) { el('th', '', head, x); });
      (t.info || []).forEach(function (h) {
        var tr = el('tr', '', table);
        el('td', '', tr, (h.call ? T.call : T.put) + ' ' + h.month_code);
        el('td', '', tr, h.strike);
        el('td', h.long ? 'up' : 'down', tr, h.long ? T.buy : T.sell);
        el('td', '', tr, String(h.num));
        el('td', '', tr, h.open_price);
        el('td', priceClass(h.code), tr, priceOf(h.code));
      });
    });
  }
  function loadTables() {
    ask('ReqWinLossCalc', {}, function (data) {
      state.tables = (data && data.data) || [];
      drawTables();
    });
  }

  function chooseMonth(month) {
    ask('ReqMerchList', { month: month }, function (data) {
      if (!data) { status(T.failed); return; }
      state.month = data.month;
      state.lines = data.data || [];
      state.dec = data.save_dec || 0;
      state.flat = data.flatstrike;
      state.prices = {};
      state.prev = {};
      state.lines.forEach(function (l) {
        state.prices[l.call.code] = l.call.new_price;
        state.prices[l.put.code] = l.put.new_price;
      });
      state.monthCode = (state.months.filter(function (m) { return m.month === month; })[0] || {}).month_code || '';
      state.legs = [];
      state.chosen = '';
      drawMonths();
      drawChain();
      drawLegs();
      loadStrategies(function () {
        loadTables();
        ask('ReqQuote', {});
      });
      var flat = document.querySelector('#chain tr.flat');
      if (flat) flat.scrollIntoView({ block: 'center' });
    });
  }

  byId('save').onclick = function () {
    var name = byId('name').value.trim();
    if (!name) { status(T.noName); return; }
    if (!state.legs.length) { status(T.noLegs); return; }
    ask('RecvAddCusStrategy', { stra_name: name, month: state.month, data: state.legs.map(function (l) {
      return { code: l.code, strike: l.strike, call: l.call, long: l.long, num: l.num };
    }) }, function (data) {
      status(data ? T.saved : T.failed);
      state.chosen = name;
      loadStrategies();
    });
  };
  byId('remove').onclick = function () {
    var name = byId('name').value.trim();
    if (!name) { status(T.noName); return; }
    ask('RecvDelCusStrategy', { month: state.month, stra_name: name }, function (data) {
      status(data ? T.removed : T.failed);
      loadStrategies();
    });
  };
  byId('track').onclick = function () {
    if (!state.legs.length) { status(T.noLegs); return; }
    var name = byId('name').value.trim() || (state.chosen ? strategyName({ stra_name: state.chosen, public: true }) : T.legs);
    var table = { stra_id: state.month + '-' + Date.now(), stra_name: name, info: state.legs.map(function (l) {
      return { code: l.code, month_code: state.monthCode, strike: l.strike, call: l.call, long: l.long, num: l.num,
               open_price: priceOf(l.code) || '0', win: '0' };
    }) };
    ask('RecvAddWinLossCalc', { data: [table] }, function (data) {
      status(data ? T.tracked : T.failed);
      loadTables();
      ask('ReqQuote', {});
    });
  };
  byId('clear').onclick = function () { state.legs = []; state.chosen = ''; drawStrategies(); drawLegs(); };

  [['futureLabel', T.future], ['spotLabel', T.spot], ['lotLabel', T.lot], ['hCallCode', T.callCode], ['hCall', T.call],
   ['hStrike', T.strike], ['hPut', T.put], ['hPutCode', T.putCode], ['strategiesTitle', T.strategies],
   ['legsTitle', T.legs], ['buyLabel', T.buy], ['sellLabel', T.sell], ['hint', T.hint], ['hLegKind', T.kind],
   ['hLegStrike', T.strike], ['hLegDir', T.dir], ['hLegNum', T.num], ['hLegPrice', T.price], ['hLegTheory', T.theory],
   ['save', T.save], ['remove', T.remove], ['track', T.track], ['clear', T.clear], ['payoffTitle', T.payoff],
   ['tablesTitle', T.tables]].forEach(function (p) { byId(p[0]).textContent = p[1]; });
  window.addEventListener('resize', drawPayoff);

  ask('ReqMonthList', {}, function (data) {
    if (!data) { drawChain(); drawTables(); status(T.failed); return; }
    state.code = data.code;
    state.lot = data.lot_size || 1;
    state.months = data.data || [];
    byId('product').textContent = data.name;
    byId('futurePrice').textContent = data.f_price;
    byId('spotPrice').textContent = data.s_price;
    byId('lotSize').textContent = String(data.lot_size);
    if (data.sel_month) chooseMonth(data.sel_month); else { drawMonths(); drawChain(); }
  });
})();
