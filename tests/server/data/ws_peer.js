// Logs in and beats once over TLS with the "ws" package, then prints what it got as JSON.
const fs = require('fs');
const WebSocket = require('ws');

const [port, caFile, pkg] = process.argv.slice(2);
const fail = (code, why) => { console.error(why); process.exit(code); };
const timer = setTimeout(() => fail(2, 'timeout'), 15000);
const ws = new WebSocket(`wss://localhost:${port}/8056/`, { ca: fs.readFileSync(caFile) });
let uid = null;

ws.on('open', () => {
  ws.send(JSON.stringify({
    type: 'C2S_reg_login',
    data: { pg: pkg, ver_code: 12, crypt_info: { aid: 'node-peer', umid: 'node' }, game_settings: true },
  }));
});
ws.on('message', (data, isBinary) => {
  if (isBinary) fail(3, 'binary frame on a TLS session');
  const msg = JSON.parse(data.toString());
  if (uid === null) {
    if (msg.type !== 'S2C_reg_login' || msg.err) fail(4, 'login failed: ' + data);
    uid = msg.data.uid;
    ws.send(JSON.stringify({ type: 'C2S_heartbeat', data: null }));
    return;
  }
  if (msg.type !== 'S2C_heartbeat') fail(5, 'unexpected ' + data);
  console.log(JSON.stringify({ uid, time: msg.data.time }));
  clearTimeout(timer);
  ws.close(1000);
});
ws.on('error', (e) => fail(6, e.message));
