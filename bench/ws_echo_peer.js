// The peer of the heartbeat benchmark: a WebSocket server on Node's `ws` package that sends every
// message straight back. bench_server_load measures its CPU time per message beside the game
// server's per heartbeat, under the same closed-loop load. Prints "listening PORT" once it accepts.
'use strict';
const { WebSocketServer } = require('ws');

const server = new WebSocketServer({ host: '127.0.0.1', port: 0, perMessageDeflate: false });
server.on('connection', (socket) => {
    socket.on('message', (data, isBinary) => socket.send(data, { binary: isBinary }));
});
server.on('listening', () => process.stdout.write(`listening ${server.address().port}\n`));
process.on('SIGTERM', () => process.exit(0));
