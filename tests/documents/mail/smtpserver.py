#!/usr/bin/python3
"""A mail server for the tests, on loopback only.

Every message it accepts is written to the output folder as msg-NNN.eml (the
bytes received), msg-NNN.json (envelope, headers, decoded subject and body,
attachment name) and msg-NNN.att (the decoded attachment bytes). It prints
"PORT <n>" once it listens.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class SlowSMTP(SMTP):
    """Waits before the last line of every answer (the greeting included)."""
    delay = 0.0

    async def push(self, status):
        text = status.decode('ascii', 'replace') if isinstance(status, bytes) else status
        if self.delay and text[3:4] != '-':
            await asyncio.sleep(self.delay)
        await super().push(status)


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.args.reject:
            return '550 5.1.1 <%s>: mailbox unavailable' % address
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        if self.args.drop_at and self.count == self.args.drop_at:
            server.transport.abort()
            return '421 closing'
        if self.args.discard:
            return '250 Message accepted for delivery'
        base = os.path.join(self.args.out, 'msg-%03d' % self.count)
        raw = envelope.original_content
        with open(base + '.eml', 'wb') as f:
            f.write(raw)
        parsed = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            'mail_from': envelope.mail_from,
            'rcpt_tos': envelope.rcpt_tos,
            'tls': (session.ssl is not None
                    or server.transport.get_extra_info('sslcontext') is not None),
            'authenticated': bool(session.authenticated),
            'headers': [[k, v] for k, v in email.message_from_bytes(
                raw, policy=email.policy.compat32).items()],
            'subject': str(parsed['Subject'] or ''),
            'body': '',
            'attachment': '',
        }
        for part in parsed.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == 'attachment':
                record['attachment'] = part.get_filename() or ''
                with open(base + '.att', 'wb') as f:
                    f.write(part.get_payload(decode=True))
            elif part.get_content_type() == 'text/plain' and not record['body']:
                # Lines end in CRLF on the wire (checked from the .eml); here in LF.
                record['body'] = part.get_content().replace('\r\n', '\n')
        with open(base + '.json', 'w', encoding='utf-8') as f:
            json.dump(record, f)
        return '250 Message accepted for delivery'


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--out', required=True)
    p.add_argument('--cert')
    p.add_argument('--key')
    p.add_argument('--user')
    p.add_argument('--password')
    p.add_argument('--reject', action='append', default=[])
    p.add_argument('--drop-at', type=int, default=0)
    p.add_argument('--silent', action='store_true')
    p.add_argument('--implicit-tls', action='store_true', help='TLS from the first byte')
    p.add_argument('--discard', action='store_true', help='accept messages without keeping them')
    p.add_argument('--delay', type=float, default=0.0,
                   help='seconds to wait before each answer')
    args = p.parse_args()
    args.reject = [a.lower() for a in args.reject]
    SlowSMTP.delay = args.delay

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    if args.silent:
        # Takes connections and never says a word.
        async def hold(reader, writer):
            await asyncio.sleep(3600)
        server = loop.run_until_complete(asyncio.start_server(hold, '127.0.0.1', 0))
    else:
        tls = None
        if args.cert:
            tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            tls.load_cert_chain(args.cert, args.key)

        def authenticate(server, session, envelope, mechanism, auth_data):
            ok = (isinstance(auth_data, LoginPassword)
                  and auth_data.login == (args.user or '').encode()
                  and auth_data.password == (args.password or '').encode())
            # handled=False lets the server answer 535; without it the client waits.
            return AuthResult(success=True) if ok else AuthResult(success=False, handled=False)

        handler = Handler(args)

        def factory():
            return SlowSMTP(handler, hostname='quillory-test', tls_context=tls,
                        require_starttls=False, auth_required=bool(args.user),
                        auth_require_tls=True, authenticator=authenticate,
                        decode_data=False)
        if args.implicit_tls:
            def factory():
                return SlowSMTP(handler, hostname='quillory-test', require_starttls=False,
                            auth_required=bool(args.user), auth_require_tls=False,
                            authenticator=authenticate, decode_data=False)
        server = loop.run_until_complete(loop.create_server(
            factory, '127.0.0.1', 0, ssl=tls if args.implicit_tls else None))

    port = server.sockets[0].getsockname()[1]
    print('PORT %d' % port, flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == '__main__':
    sys.exit(main())
