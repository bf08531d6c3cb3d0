#!/usr/bin/env python3
"""A small lobby server for the lobby client's tests.

HTTP side: answers the "?ACTION=" requests on any path with the counted lists and texts the
test sets, registers tables announced with CREATE under the caller's address and keeps a log of
every request. Relay side: on the relay port + 1 it answers lobby requests sent as 244-byte
records of kind 10 with one reply record per list entry and an "END" record.

Started with no arguments it binds free loopback ports and prints one line,
"PORTS <http> <relay>", then serves until it is killed or asked for /_quit.

Control (plain GET on the HTTP port):
  /_set?<key>=<value>   keys: serverlist, state, state2, rooms, games (extra game rows),
                        ip, silent (1: accept and answer nothing), delay (ms before each answer);
                        clearlog empties the log
  /_log                 every request so far, one per line
  /_quit                ends the server
"""
import socket
import struct
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

RECORD = 244
lock = threading.Lock()
config = {
    "serverlist": None,  # None: one HTTP entry naming this server
    "state": "OK",
    "state2": "",
    "rooms": "Lounge|1|||Plaudern|#Turnier|2|||Ernst|x#",
    "games": "",
    "ip": None,
    "silent": "0",
    "delay": "0",
}
log = []
games = {}  # room text -> {address: description}
http_port = 0
relay_port = 0


def answer(action, params, client):
    """The reply body of one lobby request, without the request number."""
    action = action.upper()
    if action == "GET_SERVERLIST":
        if config["serverlist"] is not None:
            return 1, config["serverlist"]
        return 1, "http://127.0.0.1:%d/lobby|0|9|%d|Testlobby/Z|#" % (http_port, relay_port)
    if action == "GET_STATE":
        return 5, config["state"]
    if action == "GET_STATE2":
        return 12, config["state2"]
    if action == "GET_ROOMLIST":
        return 2, config["rooms"]
    if action == "GET_GAMELIST":
        room = params.get("PARAM1", "")
        rows = "".join("%s|0|0|0|%s|#" % (a, d) for a, d in games.get(room.split("!")[0], {}).items())
        return 3, rows + config["games"]
    if action == "CREATE":
        room = params.get("PARAM1", "")
        games.setdefault(room, {})[client] = "Tisch von " + client
        return 6, ""
    if action == "CLOSE":
        if params.get("PARAM1") == "1":
            for table in games.values():
                table.pop(client, None)
        return 7, ""
    if action == "IPREFRESH":
        return 0, "ok"
    if action == "GET_IP":
        return 4, config["ip"] if config["ip"] is not None else client
    return 0, ""


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def reply(self, body):
        data = body.encode("cp1252", "replace")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parts.query, keep_blank_values=True, encoding="cp1252")
        params = {k.upper(): v[0] for k, v in query.items()}
        if parts.path == "/_set":
            with lock:
                for k, v in params.items():
                    if k == "CLEARLOG":
                        log.clear()
                    else:
                        config[k.lower()] = v
            return self.reply("ok")
        if parts.path == "/_log":
            with lock:
                return self.reply("\n".join(log))
        if parts.path == "/_quit":
            self.reply("bye")
            threading.Thread(target=self.server.shutdown).start()
            return
        with lock:
            log.append(self.path)
            silent = config["silent"] == "1"
            delay = int(config["delay"] or 0)
        if delay:
            time.sleep(delay / 1000.0)
        if silent:
            time.sleep(60)
            return
        with lock:
            number, body = answer(params.get("ACTION", ""), params, self.client_address[0])
        self.reply("%d|%s" % (number, body) if number else body)


def read_text(b, offset, width):
    n = min(b[offset], width)
    return b[offset + 1:offset + 1 + n].decode("cp1252", "replace")


def make_record(kind, sub, text, sender="<relay>", value_a=0):
    b = bytearray(RECORD)
    struct.pack_into("<i", b, 0, 12345)
    b[4] = kind
    b[5] = 5
    b[6] = 5
    b[7] = sub & 255
    struct.pack_into("<i", b, 28, value_a)
    t = text.encode("cp1252", "replace")[:184]
    b[36] = len(t)
    b[37:37 + len(t)] = t
    s = sender.encode("cp1252", "replace")[:18]
    b[221] = len(s)
    b[222:222 + len(s)] = s
    struct.pack_into("<i", b, 240, 54321)
    return bytes(b)


ACTIONS = {1: "GET_SERVERLIST", 2: "GET_ROOMLIST", 3: "GET_GAMELIST", 4: "GET_IP", 5: "GET_STATE",
           6: "CREATE", 7: "CLOSE", 8: "IPREFRESH", 12: "GET_STATE2"}


def serve_relay_lobby(conn, client):
    try:
        data = b""
        while len(data) < RECORD:
            chunk = conn.recv(RECORD - len(data))
            if not chunk:
                return
            data += chunk
        sub = data[7]
        text = read_text(data, 36, 184)
        sender = read_text(data, 221, 18)
        action = ACTIONS.get(sub, "")
        # The record's text is the 5-character game id followed by PARAM1.
        params = {"PARAM1": text[5:]} if len(text) > 5 else {}
        with lock:
            log.append("relay %s PARAM1=%s LOCAL=%d sender=%s" % (action, params.get("PARAM1", ""), data[8], sender))
            number, body = answer(action, params, client)
        rows = [r for r in body.split("#") if r] if body else []
        out = b"".join(make_record(10, sub, r) for r in rows)
        out += make_record(10, sub, "END")
        conn.sendall(out)
    finally:
        conn.close()


def accept_loop(listener, handler):
    while True:
        try:
            conn, addr = listener.accept()
        except OSError:
            return
        threading.Thread(target=handler, args=(conn, addr[0]), daemon=True).start()


def main():
    global http_port, relay_port
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    http_port = server.server_address[1]
    # The relay takes two neighbouring ports: the table's, and the lobby requests' one above it.
    for _ in range(50):
        table = socket.socket()
        table.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        table.bind(("127.0.0.1", 0))
        port = table.getsockname()[1]
        lobby = socket.socket()
        lobby.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            lobby.bind(("127.0.0.1", port + 1))
        except OSError:
            table.close()
            lobby.close()
            continue
        break
    else:
        sys.exit("no free pair of ports")
    relay_port = port
    lobby.listen(16)
    table.listen(16)
    threading.Thread(target=accept_loop, args=(lobby, serve_relay_lobby), daemon=True).start()
    print("PORTS %d %d" % (http_port, relay_port), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
