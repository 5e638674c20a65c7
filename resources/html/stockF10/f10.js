// The company page: asks the program for {code, name, market, industry, hasFinance, price and
// the finance figures} with GetF10Data and lists them; asks again while the finance record has
// not come. The program's skin and language arrive through updateUserConfig.
(function () {
  'use strict';

  var ROWS = [
    ['所属市场', 'market', 'text'], ['所属行业', 'industry', 'text'],
    ['总股本(万股)', 'totalShares', 'wan'], ['流通股本(万股)', 'circShares', 'wan'],
    ['总市值(亿元)', 'marketValue', 'yi'],
    ['每股收益(元)', 'eps', 'n3'], ['每股净资产(元)', 'navPerShare', 'n2'],
    ['净资产收益率(%)', 'roe', 'n2'], ['资产负债率(%)', 'debtRatio', 'n2'],
    ['净利润增长率(%)', 'profitGrowth', 'n2'], ['每股经营现金流(元)', 'cashFlowPerShare', 'n3'],
    ['每股公积金(元)', 'reservePerShare', 'n3'], ['每股未分配利润(元)', 'undistributedPerShare', 'n3']
  ];
  var TRAD = { '所属市场': '所屬市場', '所属行业': '所屬行業', '总股本(万股)': '總股本(萬股)', '流通股本(万股)': '流通股本(萬股)',
               '总市值(亿元)': '總市值(億元)', '每股收益(元)': '每股收益(元)', '每股净资产(元)': '每股淨資產(元)',
               '净资产收益率(%)': '淨資產收益率(%)', '资产负债率(%)': '資產負債率(%)', '净利润增长率(%)': '淨利潤增長率(%)',
               '每股经营现金流(元)': '每股經營現金流(元)', '每股公积金(元)': '每股公積金(元)',
               '每股未分配利润(元)': '每股未分配利潤(元)', '正在读取财务数据…': '正在讀取財務數據…', '暂无数据': '暫無數據' };
  var traditional = false, data = null, nextId = 1, tries = 0;
  var code = (location.search.replace(/^\?/, '').split('&')[0] || '').slice(2);

  function byId(id) { return document.getElementById(id); }
  function tr(text) { return traditional && TRAD[text] ? TRAD[text] : text; }
  function number(v, kind) {
    if (typeof v !== 'number' || !isFinite(v) || v === 0) return '-';
    if (kind === 'wan') return (v / 10000).toFixed(2);
    if (kind === 'yi') return (v / 100000000).toFixed(2);
    return v.toFixed(kind === 'n3' ? 3 : 2);
  }

  function draw() {
    var table = byId('figures');
    table.innerHTML = '';
    if (!data || !data.code) {
      byId('title').textContent = code;
      byId('sub').textContent = '';
      byId('note').textContent = tr('暂无数据');
      return;
    }
    data.marketValue = (data.totalShares || 0) * (data.price || 0);
    byId('title').textContent = data.name + ' ' + data.code;
    byId('sub').textContent = data.market || '';
    ROWS.forEach(function (row) {
      var line = table.insertRow(), name = line.insertCell(), value = line.insertCell();
      name.className = 'name';
      value.className = 'value';
      name.textContent = tr(row[0]);
      value.textContent = row[2] === 'text' ? (data[row[1]] || '-') : number(data[row[1]], row[2]);
    });
    byId('note').textContent = data.hasFinance ? '' : tr('正在读取财务数据…');
  }

  function load() {
    var id = 'f10' + (nextId++);
    window.executeJSCallback = function (text) {
      var reply = JSON.parse(text), result = reply.payload && reply.payload.result;
      if (reply.id !== id) return;
      data = null;
      if (result && result.code === 0 && result.data) { try { data = JSON.parse(result.data); } catch (e) { data = null; } }
      draw();
      if (data && !data.hasFinance && ++tries < 20) setTimeout(load, 500);
    };
    if (typeof window.executeNative === 'function')
      executeNative(JSON.stringify({ id: id, payload: { command: 'msg', content: 'GetF10Data', params: {} } }));
  }

  function updateUserConfig(config) {
    if (!config) return;
    document.body.className = config.skin === 'white' ? 'white' : 'black';
    traditional = config.language === 'zh-Hant';
    draw();
  }
  // The program's calls: {id, payload: {name, params}} as text.
  window.executeJS = function (text) {
    var call;
    try { call = JSON.parse(text); } catch (e) { return; }
    var payload = call && call.payload;
    if (payload && payload.name === 'updateUserConfig') updateUserConfig(payload.params);
  };
  draw();
  load();
})();
