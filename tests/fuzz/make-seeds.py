#!/usr/bin/env python3
"""Writes the fuzz harnesses' seed corpora into tests/fuzz/corpus/, one folder per harness.

Every seed is made here, byte by byte, so that none comes from elsewhere and each stays a few
hundred bytes at most: small seeds make fast runs, and the fuzzers grow them where it pays.
Run it again after changing a seed; the written files are kept in the tree.
"""
import os
import shutil
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(harness, name, data):
    folder = os.path.join(ROOT, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)


# --- the settings file ------------------------------------------------------------------------

def ini_seeds():
    write("inifile", "saved.ini",
          "[Settings]\n24h_clock=true\naudio_file_path=default\naudio_volume=255\n"
          "event_mode=0\nevent_time=0:0:10:0\nexecute_file_path=/home/me/run.sh\n"
          "language=english\nlast_update_check=01.06.2025\ntask_mode=1\n"
          "threshold_cpu=25\nthreshold_net=25\nwakeup_time=\"07:30|1\"\n")
    # What the writer makes of awkward texts: quotes, escapes, a leading @, spaces at the ends.
    write("inifile", "escaped.ini",
          "[Settings]\nexecute_file_path=\"C:\\\\Program Files\\\\x.bat\"\nquoted=\"a, b; c=d\"\n"
          "controls=a\\tb\\nc\\0\\x1f\\x7f\nat=@@Variant(x)\nspaces=\" padded \"\n"
          "greek=\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac\n")
    # Hand edits: a byte-order mark and CR LF, comments, other groups, a line continued with a
    # backslash, a key given twice, typed backslashes, the facility's object forms.
    write("inifile", "handmade.ini",
          "\ufeff; written by hand\r\n[General]\r\nlanguage=german\r\n\r\n[ Settings ]\r\n"
          "# a comment\r\nexecute_file_path=C:\\Users\\me\\run.bat\r\nlanguage=french\r\n"
          "language=greek\r\nlong=first \\\r\n  second\r\nblob=@ByteArray(abc)\r\n"
          "object=@Variant(\\0\\0\\0\\x7f)\r\nempty=\r\n=no key\r\nno equals sign\r\n")
    write("inifile", "octal.ini",
          "[Settings]\na=\\101\\0102\\7777777\nb=\\x\\xg\\x41\\x0041z\nc=\"unended\nd=\\\n")


# --- the update server's replies ---------------------------------------------------------------

RECORDS = ("version|1.2.0.1#\nchanges|Faster start#\nprevious|Smaller window#\n"
           "url|https://vesperon.example.org/download#\n")


def http_seeds():
    write("httpreply", "length.http",
          "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n\r\n%s"
          % (len(RECORDS), RECORDS))
    chunks = "".join("%x\r\n%s\r\n" % (len(part), part)
                     for part in (RECORDS[:20], RECORDS[20:]))
    write("httpreply", "chunked.http",
          "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
          + chunks.replace("\r\n", ";ext=1\r\n", 1) + "0\r\nX-Trailer: yes\r\n\r\n")
    write("httpreply", "to-the-end.http",
          "HTTP/1.0 200 OK\nServer: old\n\nversion|1.10.0.0#\nurl|ftp://elsewhere#\0tail")
    write("httpreply", "refusals.http",
          "HTTP/1.1 404 Not Found\r\ncontent-length: 9\r\nContent-Length: 9\r\n\r\nnot here\n")
    write("httpreply", "no-content.http", "HTTP/1.1 204 No Content\r\n\r\n")


# --- sound files -------------------------------------------------------------------------------

def le16(v):
    return struct.pack("<H", v)


def le32(v):
    return struct.pack("<I", v)


def be16(v):
    return struct.pack(">H", v)


def be32(v):
    return struct.pack(">I", v)


def chunk(tag, body, big_endian=False):
    data = tag + (be32 if big_endian else le32)(len(body)) + body
    return data + (b"\0" if len(body) % 2 else b"")


def wav(fmt_body, extra_chunks=b"", data=b"\0\0\1\0\2\0\3\0"):
    body = b"WAVE" + chunk(b"fmt ", fmt_body) + extra_chunks + chunk(b"data", data)
    return b"RIFF" + le32(len(body)) + body


def wav_format(tag, channels, rate, bits, block_align, extra=None):
    body = le16(tag) + le16(channels) + le32(rate) + le32(rate * block_align) + le16(block_align) \
        + le16(bits)
    if extra is not None:
        body += le16(len(extra)) + extra
    return body


def extended80(rate):
    # The IEEE 754 80-bit extended form of an integer sample rate, as AIFF writes it.
    exponent = rate.bit_length() - 1
    mantissa = rate << (63 - exponent)
    return be16(16383 + exponent) + struct.pack(">Q", mantissa)


def aiff(compressed, bits):
    comm = be16(1) + be32(4) + be16(bits) + extended80(8000)
    if compressed:
        comm += b"NONE" + b"\x0enot compressed\0"
    ssnd = be32(0) + be32(0) + b"\0\1\2\3"
    body = (b"AIFC" + chunk(b"FVER", be32(0xA2805140), True)) if compressed else b"AIFF"
    body += chunk(b"COMM", comm, True) + chunk(b"SSND", ssnd, True)
    return b"FORM" + be32(len(body)) + body


def ogg_page(packet, header_type=0x02):
    assert len(packet) < 255
    return (b"OggS" + bytes([0, header_type]) + struct.pack("<q", 0) + le32(0x5E5E) + le32(0)
            + le32(0) + bytes([1, len(packet)]) + packet)


def flac_streaminfo(last):
    # 4096-sample blocks, 8000 Hz, mono, 16 bits, 8000 samples, no MD5.
    info = be16(4096) + be16(4096) + b"\0\0\0" + b"\0\0\0"
    packed = (8000 << 44) | (0 << 41) | (15 << 36) | 8000
    info += struct.pack(">Q", packed) + b"\0" * 16
    return bytes([0x80 if last else 0x00]) + struct.pack(">I", len(info))[1:] + info


def flac_block(kind, body, last):
    return bytes([kind | (0x80 if last else 0)]) + struct.pack(">I", len(body))[1:] + body


def mp3_frames(header, count):
    # A frame's length follows from its header; these headers are chosen for small frames.
    version = (header >> 19) & 3
    bitrate_index = (header >> 12) & 15
    rate_index = (header >> 10) & 3
    bitrates = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320] \
        if version == 3 else [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]
    rate = [44100, 48000, 32000][rate_index] >> {3: 0, 2: 1, 0: 2}[version]
    length = (144 if version == 3 else 72) * bitrates[bitrate_index] * 1000 // rate
    return (be32(header) + b"\0" * (length - 4)) * count


def id3(size=0, flags=0):
    return b"ID3\x03\x00" + bytes([flags]) + bytes([(size >> 21) & 127, (size >> 14) & 127,
                                                    (size >> 7) & 127, size & 127]) + b"\0" * size


def sound_seeds():
    write("soundprobe", "pcm.wav", wav(wav_format(1, 1, 8000, 16, 2)))
    # An odd-length chunk before the data, padded as RIFF asks.
    write("soundprobe", "list-chunk.wav",
          wav(wav_format(1, 2, 44100, 16, 4), chunk(b"LIST", b"INFOISFT\3\0\0\0ab\0")))
    write("soundprobe", "ms-adpcm.wav",
          wav(wav_format(2, 1, 8000, 4, 256, le16(500) + le16(7) + b"\0" * 28)))
    write("soundprobe", "ima-adpcm.wav", wav(wav_format(0x11, 1, 8000, 4, 256, le16(505))))
    write("soundprobe", "extensible.wav",
          wav(wav_format(0xFFFE, 1, 8000, 16, 2,
                         le16(16) + le32(4) + bytes.fromhex("0100000000001000800000aa00389b71"))))
    write("soundprobe", "pcm.aiff", aiff(False, 16))
    write("soundprobe", "8bit.aifc", aiff(True, 8))
    # A chunk the decoder refuses after a sound it would take: a read that fails before that
    # chunk must not let the file through.
    write("soundprobe", "late-bad-chunk.aiff", aiff(False, 16) + b"\0" * 8 + b"SSND" + be32(0))
    vorbis = b"\x01vorbis" + le32(0) + bytes([1]) + le32(8000) + le32(0) + le32(32000) + le32(0) \
        + bytes([0xB8, 1])
    write("soundprobe", "vorbis.ogg", ogg_page(vorbis))
    opus = b"OpusHead" + bytes([1, 1]) + le16(312) + le32(48000) + le16(0) + bytes([0])
    write("soundprobe", "opus.opus", ogg_page(opus))
    write("soundprobe", "flac.oga",
          ogg_page(b"\x7fFLAC\x01\x00" + be16(1) + b"fLaC" + flac_streaminfo(True)))
    write("soundprobe", "plain.flac", b"fLaC" + flac_streaminfo(True) + b"\xff\xf8\x69\x08")
    # One comment of length 0 in the comment block: 59 bytes that a decoder took badly.
    comment = le32(0) + le32(1) + le32(0)
    write("soundprobe", "empty-comment.flac",
          b"fLaC" + flac_streaminfo(False) + flac_block(4, comment, True) + b"\xff")
    write("soundprobe", "padded.flac",
          id3(6) + b"fLaC" + flac_streaminfo(False) + flac_block(1, b"\0" * 8, False)
          + flac_block(3, b"\0" * 18, True))
    # MPEG-2.5 layer III, 8 kbit/s at 8000 Hz: frames of 72 bytes.
    write("soundprobe", "id3-frames.mp3", id3(4) + id3(0, 0x10) + b"\0" * 10
          + mp3_frames(0xFFE318C0, 2))
    # MPEG-1 layer III, 32 kbit/s at 48 kHz: one frame of 96 bytes that ends the file.
    write("soundprobe", "one-frame.mp3", mp3_frames(0xFFFB14C4, 1))
    write("soundprobe", "not-sound.avi", b"RIFF" + le32(4) + b"AVI LIST")


# --- runs from the command line and the bus ----------------------------------------------------

def words(*parts):
    return "\0".join(parts)


def commandline_seeds():
    write("commandline", "in-shutdown", words("--in", "30m", "--shutdown"))
    write("commandline", "at-hibernate", words("--at", "23:15", "--hibernate", "--hidden"))
    write("commandline", "at-date-play", words("--at=2025-11-01 00:00", "--play", "tone.ogg"))
    write("commandline", "when-idle",
          words("--when-idle", "1h30m", "--cpu", "15", "--net=5%", "--sleep"))
    write("commandline", "execute",
          words("--in", "01:30:00", "--execute", "a.sh", "--quiet", "don't", "C:\\dir\\x",
                "a\"b", "it's", "say \"hi\"", "two  spaces", "\t"))
    write("commandline", "qt-options",
          words("-platform", "xcb", "-style=fusion", "-reverse", "--at", "02:01", "--lock"))
    write("commandline", "play-folder", words("--in", "5m", "--play", "folder"))
    write("commandline", "status", words("--status"))
    write("commandline", "auto", words("-AUTO", "--cancel"))
    # The bus's Start(task, event, value): event, value, then the task with its file and
    # arguments.
    write("commandline", "bus-in", words("in", "90", "restart"))
    write("commandline", "bus-when-idle", words("when-idle", "10m cpu=20 net=5", "logoff"))
    write("commandline", "bus-execute",
          words("at", "2025-10-26T02:30:00", "execute", "/bin/sh", "-c", "echo \"$0\"", "x y"))


if __name__ == "__main__":
    shutil.rmtree(ROOT, ignore_errors=True)
    ini_seeds()
    http_seeds()
    sound_seeds()
    commandline_seeds()
