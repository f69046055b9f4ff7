#!/usr/bin/env python3
"""Loopback stand-ins of the web peers of the exchanges, for the tests.

One HTTP server stands in for the federation's web host, the program
maker's host and the ski-school organisation's exchange server, and the
same over TLS beside it (its certificate is for 127.0.0.1); vsftpd,
with TLS required, stands in for the federation's file-transfer account. All listen on 127.0.0.1 at free ports. Usage:

    standins.py FOLDER

writes FOLDER/env.sh (the variables the tests read), serves until killed
(SIGTERM stops vsftpd too), and keeps the uploads in FOLDER/ftp/incoming. Files put in FOLDER/www are served
at /files/<name>; a request for anything else that is not listed below
gets a 404 page. The same files are the federation's list archives and
licensee files, under their folders of the federation's host. The
exchange server's import page keeps what it is sent in FOLDER/uploads.
"""
import json
import os
import re
import secrets
import signal
import ssl
import subprocess
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

folder = os.path.abspath(sys.argv[1])
www = os.path.join(folder, "www")
ftp_home = os.path.join(folder, "ftp")
os.makedirs(www, exist_ok=True)
os.makedirs(ftp_home, exist_ok=True)

# The circuit numbers by committee, as the exchange server answers them.
NUMBERS = {
    "074": {"success": 1, "start_txt": "512"},
    "001": {"success": 0, "start_txt": "77"},
    "002": {"start_txt": "512abc"},
    "003": {"success": 1, "start_txt": "0"},
}
# A committee whose numbers follow one another, as the real server gives them.
COUNTED = "075"
counter = {"next": 7000}
counter_lock = threading.Lock()

CATALOGUE = (
    "Listes disponibles<br />"
    "2021;5;FAU521.zip;VSN;ALP;2021/01/01;2021/06/30;2020/12/20<br />"
    "2021;6;FIS621.zip;FIS;ALP;2021/02/01;2021/06/30;2021/01/20;extra<br />"
    "broken;line<br />"
)


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body, kind="text/plain; charset=utf-8"):
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        with open(os.path.join(folder, "requests.log"), "a") as log:
            log.write("GET %s %s\n" % (self.path, self.headers.get("User-Agent", "")))
        # A test of its own puts a name in front of the federation's paths:
        # its catalogue is then www/NAME-listes.txt, apart from the others'.
        # Its licensee files are www/NAME-FILE, apart from the others' too.
        own = re.match(r"^/([A-Za-z0-9_-]+)(/vsn-ftp/.*)$", url.path)
        if own:
            url = url._replace(path=own.group(2))
            catalogue = os.path.join(www, own.group(1) + "-listes.txt")
            if url.path == "/vsn-ftp/course/telecharge/listes/listes.php" and os.path.isfile(catalogue):
                with open(catalogue, "rb") as f:
                    return self.answer(200, f.read())
            own_licensees = re.match(r"^/vsn-ftp/course/telecharge/fichiers/([A-Za-z0-9_.-]+)$", url.path)
            if own_licensees:
                path = os.path.join(www, own.group(1) + "-" + own_licensees.group(1))
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        return self.answer(200, f.read(), "application/octet-stream")
                return self.answer(404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html")
        # Likewise for the maker's files: /NAME/download/FILE is www/NAME-FILE.
        own_file = re.match(r"^/([A-Za-z0-9_-]+)/download/([A-Za-z0-9_.-]+)$", url.path)
        if own_file:
            path = os.path.join(www, own_file.group(1) + "-" + own_file.group(2))
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    return self.answer(200, f.read(), "application/octet-stream")
            return self.answer(404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html")
        if url.path == "/resultat/echange/ping.php":
            return self.answer(200, json.dumps({"pong": 1}), "application/json")
        if url.path == "/resultat/echange/numero_pistara.php":
            kle = query.get("kle", [""])[0]
            if kle == COUNTED:
                with counter_lock:
                    counter["next"] += 1
                    number = counter["next"]
                return self.answer(200, json.dumps({"success": 1, "start_txt": str(number)}), "application/json")
            if kle in NUMBERS:
                return self.answer(200, json.dumps(NUMBERS[kle]), "application/json")
            return self.answer(200, "<html><body>Erreur</body></html>", "text/html")
        if url.path == "/vsn-ftp/course/telecharge/listes/listes.php":
            return self.answer(200, CATALOGUE)
        if url.path.startswith(("/files/", "/vsn-ftp/course/telecharge/listes/",
                                "/vsn-ftp/course/telecharge/fichiers/", "/download/")):
            name = os.path.basename(url.path)
            path = os.path.join(www, name)
            if name and os.path.isfile(path):
                with open(path, "rb") as f:
                    return self.answer(200, f.read(), "application/octet-stream")
        return self.answer(404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html")

    def do_POST(self):
        """The exchange server's import page: a multipart form of text fields
        and files. What arrived is kept in FOLDER/uploads/SIGNATURE/ (fields.json
        with each field's name, file name and text, the files' bytes beside it).
        The answer is www/answer-SIGNATURE.txt when a test put one there, else
        the server's verdict: an error when the competition file is empty or
        is no ski-school competition."""
        url = urllib.parse.urlsplit(self.path)
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(os.path.join(folder, "requests.log"), "a") as log:
            log.write("POST %s %s\n" % (self.path, self.headers.get("User-Agent", "")))
        if url.path == "/resultat/echange/pistara.php":
            return self.pistara(body)
        if url.path == "/lcn-checking/server.php":
            return self.licence_check(body)
        if url.path == "/resultat/echange/orpaxi/synchro_participant.php":
            return self.synchro(body)
        if url.path != "/resultat/echange/import.php":
            return self.answer(404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html")
        boundary = re.search(r'boundary="?([^";]+)"?', self.headers.get("Content-Type", ""))
        if not boundary:
            return self.answer(400, "pas de formulaire")
        fields, files = [], {}
        for part in body.split(b"--" + boundary.group(1).encode())[1:-1]:
            head, _, data = part[2:].partition(b"\r\n\r\n")
            data = data[:-2] if data.endswith(b"\r\n") else data
            disposition = head.decode("utf-8", "replace")
            name = re.search(r'; name="([^"]*)"', disposition)
            filename = re.search(r'; filename="([^"]*)"', disposition)
            name = name.group(1) if name else ""
            if filename:
                fields.append([name, filename.group(1), None])
                files[name] = data
            else:
                fields.append([name, None, data.decode("utf-8", "replace")])
        signature = next((f[2] for f in fields if f[0] == "signature"), "") or "anonyme"
        signature = re.sub(r"[^A-Za-z0-9_-]", "_", signature)
        kept = os.path.join(folder, "uploads", signature)
        os.makedirs(kept, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(kept, re.sub(r"[^A-Za-z0-9_-]", "_", name)), "wb") as f:
                f.write(data)
        with open(os.path.join(kept, "fields.json.new"), "w") as f:
            json.dump(fields, f)
        os.replace(os.path.join(kept, "fields.json.new"), os.path.join(kept, "fields.json"))
        answer = os.path.join(www, "answer-%s.txt" % signature)
        if os.path.isfile(answer):
            with open(answer, "rb") as f:
                return self.answer(200, f.read(), "application/json")
        if b"<kle_competition" not in files.get("xmlfile", b""):
            verdict = {"erreur": 1, "msg_erreur": ["Fichier XML vide ou illisible"]}
        else:
            verdict = {"erreur": 0}
        return self.answer(200, json.dumps(verdict), "application/json")


    def form_fields(self, body):
        """The fields of a multipart form: [name, file name or None, text or None]."""
        boundary = re.search(r'boundary="?([^";]+)"?', self.headers.get("Content-Type", ""))
        fields, files = [], {}
        if not boundary:
            return fields, files
        for part in body.split(b"--" + boundary.group(1).encode())[1:-1]:
            head, _, data = part[2:].partition(b"\r\n\r\n")
            data = data[:-2] if data.endswith(b"\r\n") else data
            disposition = head.decode("utf-8", "replace")
            name = re.search(r'; name="([^"]*)"', disposition)
            filename = re.search(r'; filename="([^"]*)"', disposition)
            name = name.group(1) if name else ""
            if filename:
                fields.append([name, filename.group(1), None])
                files[name] = data
            else:
                fields.append([name, None, data.decode("latin-1")])
        return fields, files

    def pistara(self, body):
        """The club server's pupil search. A test names its case by the first
        of its fields "nom", "key_open" and "code" that it sends: the fields
        are kept in FOLDER/uploads/pistara-CASE/fields.json and the answer is
        www/pistara-CASE.json when the test put one there, else no pupil."""
        fields, _ = self.form_fields(body)
        values = {f[0]: f[2] for f in fields if f[2] is not None}
        case = next((values[k] for k in ("nom", "key_open", "code") if values.get(k)), "") or "vide"
        case = re.sub(r"[^A-Za-z0-9_-]", "_", case)[:80]
        kept = os.path.join(folder, "uploads", "pistara-" + case)
        os.makedirs(kept, exist_ok=True)
        with open(os.path.join(kept, "fields.json.new"), "w") as f:
            json.dump(fields, f)
        os.replace(os.path.join(kept, "fields.json.new"), os.path.join(kept, "fields.json"))
        answer = os.path.join(www, "pistara-%s.json" % case)
        if os.path.isfile(answer):
            with open(answer, "rb") as f:
                return self.answer(200, f.read(), "application/json")
        return self.answer(200, json.dumps({"erreur": 0, "pistara": []}), "application/json")

    def licence_check(self, body):
        """The federation's licence check. The signature must be the one of
        FOLDER/licence-signature, else 403. A test names its case by the
        surname of the first line of the file it sends: the fields and the
        file are kept in FOLDER/uploads/lcn-CASE/, and the answer is
        www/lcn-CASE.json when the test put one there (www/lcn-CASE.status
        holds another status), else an empty check."""
        fields, files = self.form_fields(body)
        values = {f[0]: f[2] for f in fields if f[2] is not None}
        with open(os.path.join(folder, "licence-signature")) as f:
            if values.get("signature", "") != f.read().strip():
                return self.answer(403, "<html><body>Forbidden</body></html>", "text/html")
        first = files.get("fileInput", b"").split(b"\r\n")[0].split(b"|")
        case = first[2].decode("latin-1") if len(first) > 2 else "vide"
        case = re.sub(r"[^A-Za-z0-9_-]", "_", case)[:80] or "vide"
        kept = os.path.join(folder, "uploads", "lcn-" + case)
        os.makedirs(kept, exist_ok=True)
        with open(os.path.join(kept, "fileInput"), "wb") as f:
            f.write(files.get("fileInput", b""))
        with open(os.path.join(kept, "fields.json.new"), "w") as f:
            json.dump(fields, f)
        os.replace(os.path.join(kept, "fields.json.new"), os.path.join(kept, "fields.json"))
        status = 200
        status_file = os.path.join(www, "lcn-%s.status" % case)
        if os.path.isfile(status_file):
            with open(status_file) as f:
                status = int(f.read().strip())
        answer = os.path.join(www, "lcn-%s.json" % case)
        if os.path.isfile(answer):
            with open(answer, "rb") as f:
                return self.answer(status, f.read(), "application/json")
        return self.answer(status, json.dumps({"fichierValidite": 1, "fichierDonnees": []}), "application/json")

    def synchro(self, body):
        """The technical host's participant synchronisation. A test names its
        case by the competitor's code: the fields are kept in
        FOLDER/uploads/synchro-CODE/fields.json and the answer is
        www/synchro-CODE.json when the test put one there, else a success
        that changes nothing."""
        fields, _ = self.form_fields(body)
        values = {f[0]: f[2] for f in fields if f[2] is not None}
        case = re.sub(r"[^A-Za-z0-9_-]", "_", values.get("Code_coureur", ""))[:80] or "vide"
        kept = os.path.join(folder, "uploads", "synchro-" + case)
        os.makedirs(kept, exist_ok=True)
        with open(os.path.join(kept, "fields.json.new"), "w") as f:
            json.dump(fields, f)
        os.replace(os.path.join(kept, "fields.json.new"), os.path.join(kept, "fields.json"))
        answer = os.path.join(www, "synchro-%s.json" % case)
        if os.path.isfile(answer):
            with open(answer, "rb") as f:
                return self.answer(200, f.read(), "application/json")
        return self.answer(200, json.dumps({"erreur": 0, "etat": "", "matric_vsn": "", "email": ""}),
                           "application/json")


def start_ftp(cert):
    """vsftpd on a free port, TLS required for the login and the data, the
    uploads kept in FOLDER/ftp/incoming. It takes the anonymous login: the
    account's name and password are the client's settings to send."""
    import socket
    root = os.path.join(folder, "ftp")
    incoming = os.path.join(root, "incoming")
    empty = os.path.join(folder, "vsftpd-empty")
    os.makedirs(incoming, exist_ok=True)
    os.makedirs(empty, exist_ok=True)
    os.chmod(root, 0o555)
    subprocess.run(["chown", "ftp", incoming], check=True)
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    conf = os.path.join(folder, "vsftpd.conf")
    with open(conf, "w") as f:
        f.write("\n".join([
            "listen=YES", "listen_ipv6=NO", "listen_address=127.0.0.1", "listen_port=%d" % port,
            "background=NO", "anonymous_enable=YES", "local_enable=NO", "write_enable=YES",
            "anon_upload_enable=YES", "anon_root=" + root, "no_anon_password=YES", "ftp_username=ftp",
            "secure_chroot_dir=" + empty, "pasv_enable=YES", "pasv_address=127.0.0.1",
            "ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES", "force_anon_data_ssl=YES",
            "rsa_cert_file=" + cert, "rsa_private_key_file=" + cert, "seccomp_sandbox=NO",
            "xferlog_enable=NO", "anon_umask=022", ""]))
    server = subprocess.Popen(["/usr/sbin/vsftpd", conf])
    return port, server


def main():
    cert = os.path.join(folder, "cert.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-keyout", cert, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    http = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    # The same peers over TLS, with the certificate the tests give the
    # client as the installation's own authority.
    https = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert)
    https.socket = context.wrap_socket(https.socket, server_side=True)
    threading.Thread(target=https.serve_forever, daemon=True).start()
    ftp_port, ftp = start_ftp(cert)
    signal.signal(signal.SIGTERM, lambda *_: (ftp.terminate(), sys.exit(0)))
    signature_file = os.path.join(folder, "licence-signature")
    with open(signature_file, "w") as f:
        f.write(secrets.token_hex(20))
    os.chmod(signature_file, 0o600)
    password_file = os.path.join(folder, "ftp-password")
    with open(password_file, "w") as f:
        f.write(secrets.token_hex(5))
    os.chmod(password_file, 0o600)
    env = os.path.join(folder, "env.sh")
    with open(env + ".new", "w") as f:
        f.write("export NIVALO_WEB_HOST=127.0.0.1:%d\n" % http.server_address[1])
        f.write("export NIVALO_WEB_FOLDER=%s\n" % folder)
        f.write("export NIVALO_WEB_TLS_HOST=127.0.0.1:%d\n" % https.server_address[1])
        f.write("export NIVALO_WEB_CA_FILE=%s\n" % cert)
        f.write("export NIVALO_LICENCE_SIGNATURE_FILE=%s\n" % signature_file)
        f.write("export NIVALO_FTP_HOST=127.0.0.1:%d\n" % ftp_port)
        f.write("export NIVALO_FTP_USER=anonymous\n")
        f.write("export NIVALO_FTP_PASSWORD_FILE=%s\n" % password_file)
        f.write("export NIVALO_FTP_CA_FILE=%s\n" % cert)
        f.write("export NIVALO_FTP_INCOMING=%s\n" % os.path.join(ftp_home, "incoming"))
    os.rename(env + ".new", env)
    http.serve_forever()


main()
