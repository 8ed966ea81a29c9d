#!/usr/bin/python3
"""Local SMTP submission server for the mail tests.

Implicit TLS with a throw-away certificate made here with openssl, login
(PLAIN or LOGIN) with one account, and every message received kept in FOLDER
as NNN.eml (the bytes as sent) and NNN.json (envelope, login and the message as
a mail client reads it). The port is written to FOLDER/port once the server
answers; SIGTERM stops it.
"""
import argparse
import base64
import email
import email.policy
import json
import logging
import signal
import socket
import ssl
import subprocess
import threading
import warnings
from pathlib import Path

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def make_certificate(folder):
    cert, key = folder / "cert.pem", folder / "key.pem"
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
         "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
         "-keyout", str(key), "-out", str(cert)],
        check=True, capture_output=True)
    return cert, key


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def summary(raw):
    """The message as a client shows it: decoded headers, bodies, attachments."""
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    plain = msg.get_body(("plain",))
    html = msg.get_body(("html",))
    return {
        "from": str(msg["From"]),
        "from_name": msg["From"].addresses[0].display_name,
        "to": str(msg["To"]),
        "subject": str(msg["Subject"]),
        "has_bcc_header": "Bcc" in msg,
        "has_date_header": "Date" in msg,
        "structure": structure(msg),
        "plain": plain.get_content() if plain else None,
        "html": html.get_content() if html else None,
        "attachments": [
            {"filename": part.get_filename(),
             "data": base64.b64encode(part.get_payload(decode=True)).decode()}
            for part in msg.iter_attachments()
        ],
    }


def structure(part):
    if part.is_multipart():
        return part.get_content_type() + "(" + ",".join(structure(p) for p in part.iter_parts()) + ")"
    return part.get_content_type()


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        name = self.folder / f"{self.count:03d}"
        raw = envelope.original_content or envelope.content
        name.with_suffix(".eml").write_bytes(raw)
        record = {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                  "login": login_of(session)}
        record.update(summary(raw))
        name.with_suffix(".json").write_text(json.dumps(record, ensure_ascii=False))
        return "250 Message accepted"


def login_of(session):
    data = session.auth_data
    return data.login.decode() if isinstance(data, LoginPassword) else None


def authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return check


class TlsController(Controller):
    # The readiness probe connects as a client, which the server's context cannot do.
    def _trigger_server(self):
        client = ssl.create_default_context()
        client.check_hostname = False
        client.verify_mode = ssl.CERT_NONE
        with socket.create_connection((self.hostname, self.port), 1.0) as raw:
            with client.wrap_socket(raw) as s:
                s.recv(1024)


def main():
    warnings.filterwarnings("ignore", message="Requiring AUTH while not requiring TLS")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", type=Path)
    parser.add_argument("user")
    parser.add_argument("password")
    args = parser.parse_args()
    args.folder.mkdir(parents=True, exist_ok=True)
    cert, key = make_certificate(args.folder)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    port = free_port()
    controller = TlsController(
        Store(args.folder), hostname="127.0.0.1", port=port, ssl_context=context,
        authenticator=authenticator(args.user, args.password), auth_required=True,
        # The whole connection is TLS; aiosmtpd only counts STARTTLS as TLS here.
        auth_require_tls=False)
    controller.start()
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    (args.folder / "port.tmp").write_text(str(port))
    (args.folder / "port.tmp").rename(args.folder / "port")
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()
