#!/usr/bin/python3
"""Local stand-in of the economic-indicators service for the dollar-rate tests.

GET /api/dolar/DD-MM-YYYY answers from the fixtures below; a request without
"Content-Type: application/json" gets 415, so the tests see that header sent.
The port is written to FOLDER/port once the server listens; SIGTERM stops it.
"""
import json
import signal
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

OBSERVED = {"codigo": "dolar", "nombre": "Dólar observado", "unidad_medida": "Pesos"}

FIXTURES = {
    # Two observations: only the first one counts.
    "01-06-2023": (200, {**OBSERVED, "serie": [
        {"fecha": "2023-06-01T04:00:00.000Z", "valor": 1012.35},
        {"fecha": "2023-05-31T04:00:00.000Z", "valor": 998.1}]}),
    "02-06-2023": (200, {**OBSERVED, "serie": []}),
    "03-06-2023": (500, {"error": "interno"}),
    "04-06-2023": (200, "<html>mantención</html>"),
    "05-06-2023": (200, {**OBSERVED, "serie": [{"fecha": "2023-06-05T04:00:00.000Z"}]}),
}
PREFIX = "/api/dolar/"


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        if self.headers.get("Content-Type") != "application/json":
            return self.answer(415, {"error": "Content-Type"})
        if not self.path.startswith(PREFIX) or self.path[len(PREFIX):] not in FIXTURES:
            return self.answer(404, {"error": "no encontrado"})
        self.answer(*FIXTURES[self.path[len(PREFIX):]])

    def answer(self, status, body):
        data = (body if isinstance(body, str) else json.dumps(body)).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    (folder / "port.tmp").write_text(str(server.server_address[1]))
    (folder / "port.tmp").rename(folder / "port")
    stop.wait()
    server.shutdown()


if __name__ == "__main__":
    main()
