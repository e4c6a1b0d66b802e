// A small static file server for the browser build: the tests start one on a free port, and
// `make serve-web` runs it as a program: node serve.mjs DIR [--host 127.0.0.1] [--port 8080].
// Only files under DIR are served; anything else (.., absolute paths, folders) is a 404.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.ogg': 'audio/ogg', '.png': 'image/png', '.css': 'text/css',
};

export function serve(dir, host, port) {
  const root = fs.realpathSync(dir);
  const server = http.createServer((req, res) => {
    let file;
    try {
      const url = new URL(req.url, 'http://localhost');
      file = path.resolve(root, '.' + decodeURIComponent(url.pathname));
      if (url.pathname === '/') file = path.join(root, 'jellyword.html');
    } catch {
      res.writeHead(400).end();
      return;
    }
    fs.realpath(file, (err, real) => {
      if (err || !(real === root || real.startsWith(root + path.sep))) {
        res.writeHead(404).end('not found');
        return;
      }
      fs.stat(real, (statErr, st) => {
        if (statErr || !st.isFile()) {
          res.writeHead(404).end('not found');
          return;
        }
        res.writeHead(200, {
          'Content-Type': kTypes[path.extname(real)] || 'application/octet-stream',
          'Content-Length': st.size,
          'Cache-Control': 'no-cache',
        });
        if (req.method === 'HEAD') res.end();
        else fs.createReadStream(real).pipe(res);
      });
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const argv = process.argv.slice(2);
  const option = (name, fallback) => (argv.includes(name) ? argv[argv.indexOf(name) + 1] : fallback);
  const dir = argv.find((a, i) => !a.startsWith('--') && !(i > 0 && argv[i - 1].startsWith('--'))) || 'build/web';
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  const server = await serve(dir, host, port);
  console.log(`serving ${dir} at http://${host}:${server.address().port}/jellyword.html`);
}
