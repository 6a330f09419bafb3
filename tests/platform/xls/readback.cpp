/*
 * Test helpers that check exported files from outside the program: python3 snippets run as child
 * processes and answer in JSON on standard output. workbookFaults walks a workbook's container and
 * records strictly. readWorkbook reads the cells through xlrd, and only after that walk found
 * nothing. The file helpers read and write whole files and list folders. MemoryTable plays a table
 * source from vectors in memory, with a cursor moved by first and next and an optional row at
 * which reading fails.
 */
#include "tests/platform/xls/readback.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <stdexcept>

// Runs the interpreter named by HAL_XLRD_PYTHON with the script passed through -c, so the extra
// arguments reach the script as sys.argv[1] onward. Standard output must hold exactly one JSON
// document; anything else printed there breaks the parse below.
QJsonDocument runPython(const char *script, const QStringList &arguments) {
    QProcess python;
    python.start(QStringLiteral(HAL_XLRD_PYTHON),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    // Waits up to 300000 ms, that is five minutes. A timeout, a crash or a nonzero exit code all
    // throw, carrying whatever the script wrote to standard error, such as a Python traceback.
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        throw std::runtime_error("python3 failed: " + python.readAllStandardError().toStdString());
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    // Output that does not parse as JSON is an error too, so a caller gets either a parsed
    // document or an exception.
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("python3 printed no JSON: " + error.errorString().toStdString());
    return doc;
}

// Walks the compound file by the rules of its format rather than as leniently
// as a reader may: header fields, the sector allocation table and the sectors
// that list it, every chain (no sector in two, none left over), the directory,
// the mini stream; then the workbook stream record by record: the globals, the
// string table across its CONTINUE records against its counts and the cells'
// indexes, each sheet where its BOUNDSHEET says, substreams back to back, and
// each sheet's records in their order with DIMENSIONS covering its cells.
QStringList workbookFaults(const QString &path) {
    // In the script, fault() returns None, so each "return fault(...)" stops container() or
    // workbook() at a fault that leaves the rest unreadable, while a bare fault() call records and
    // walks on. FAT and DIFAT sectors are claimed in owner first, then chain() claims every sector
    // it follows; this catches a sector reached by two chains and, at the end, any allocated
    // sector no chain reached. A workbook under 4096 bytes is read from 64-byte mini sectors, a
    // larger one from 512-byte sectors; -(-n // 512) rounds up, so 1000 bytes need 2 sectors.
    static const char script[] = R"(
import json, struct, sys
raw = open(sys.argv[1], 'rb').read()
faults = []
def fault(text):
    faults.append(text)
FREE, END, FATS, DIFS = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC

def container():
    if raw[:8] != bytes.fromhex('d0cf11e0a1b11ae1'): return fault('signature')
    minor, major, order, sshift, mshift = struct.unpack_from('<HHHHH', raw, 24)
    if (minor, major, order, sshift, mshift) != (0x3E, 3, 0xFFFE, 9, 6):
        return fault('header fields %r' % ((minor, major, order, sshift, mshift),))
    ndir, nfat, dir0, _, cutoff, mfat0, nmfat, difat0, ndifat = struct.unpack_from('<9I', raw, 40)
    if ndir != 0 or cutoff != 4096: fault('directory count or cutoff')
    if (len(raw) - 512) % 512: fault('file is not whole sectors')
    nsect = (len(raw) - 512) // 512
    sector = lambda i: raw[512 + 512 * i:1024 + 512 * i]
    fatlist = [x for x in struct.unpack_from('<109I', raw, 76)]
    if any(x != FREE for x in fatlist[nfat:]): fault('header DIFAT beyond the FAT count')
    fatlist = fatlist[:nfat]
    difat_sectors, d = [], difat0
    while d != END and len(difat_sectors) <= ndifat:
        difat_sectors.append(d)
        entries = struct.unpack_from('<128I', sector(d))
        fatlist += [x for x in entries[:127] if x != FREE]
        d = entries[127]
    if len(difat_sectors) != ndifat: fault('DIFAT chain length')
    if len(fatlist) != nfat: return fault('FAT sector count %d, listed %d' % (nfat, len(fatlist)))
    fat = []
    for f in fatlist: fat += struct.unpack_from('<128I', sector(f))
    if len(fat) < nsect: return fault('FAT shorter than the file')
    if any(x != FREE for x in fat[nsect:]): fault('FAT entries beyond the file')
    for f in fatlist:
        if fat[f] != FATS: fault('FAT sector %d not marked' % f)
    for d in difat_sectors:
        if fat[d] != DIFS: fault('DIFAT sector %d not marked' % d)
    owner = {}
    def chain(start, what):
        out, s = [], start
        while s != END:
            if s >= nsect or fat[s] in (FREE, FATS, DIFS): fault('%s: bad link to %d' % (what, s)); break
            if s in owner: fault('%s: sector %d also in %s' % (what, s, owner[s])); break
            owner[s] = what
            out.append(s)
            s = fat[s]
        return out
    for f in fatlist: owner[f] = 'FAT'
    for d in difat_sectors: owner[d] = 'DIFAT'
    dirdata = b''.join(sector(s) for s in chain(dir0, 'directory'))
    entries = []
    for at in range(0, len(dirdata), 128):
        e = dirdata[at:at + 128]
        nlen = struct.unpack_from('<H', e, 64)[0]
        name = e[:max(nlen - 2, 0)].decode('utf-16-le')
        kind, color = e[66], e[67]
        left, right, child = struct.unpack_from('<III', e, 68)
        start, size, high = struct.unpack_from('<III', e, 116)
        entries.append(dict(name=name, kind=kind, color=color, left=left, right=right,
                            child=child, start=start, size=size, high=high))
    root = entries[0]
    if root['name'] != 'Root Entry' or root['kind'] != 5: return fault('root entry')
    for e in entries:
        if e['kind'] not in (0, 1, 2, 5) or (e['kind'] and e['color'] not in (0, 1)) or e['high']:
            fault('directory entry %r' % e['name'])
    def tree(i, seen):
        if i == FREE: return []
        if i >= len(entries) or i in seen: fault('directory tree'); return []
        seen.add(i)
        e = entries[i]
        return tree(e['left'], seen) + [e] + tree(e['right'], seen)
    streams = {e['name']: e for e in tree(root['child'], set()) if e['kind'] == 2}
    mini = b''
    if root['start'] != END:
        mini = b''.join(sector(s) for s in chain(root['start'], 'mini stream'))
        if len(mini) != -(-root['size'] // 512) * 512: fault('mini stream length')
    minifat = []
    if mfat0 != END:
        mf = chain(mfat0, 'mini FAT')
        if len(mf) != nmfat: fault('mini FAT sector count')
        for s in mf: minifat += struct.unpack_from('<128I', sector(s))
    if set(streams) != {'Workbook'}: return fault('streams %r' % sorted(streams))
    wb = streams['Workbook']
    if wb['size'] < 4096:
        data, s, seen = b'', wb['start'], set()
        while s != END:
            if s >= len(minifat) or s in seen or (s + 1) * 64 > len(mini): fault('mini chain'); break
            seen.add(s)
            data += mini[s * 64:s * 64 + 64]
            s = minifat[s]
        if len(seen) != -(-wb['size'] // 64): fault('mini chain length')
    else:
        sects = chain(wb['start'], 'Workbook')
        if len(sects) != -(-wb['size'] // 512): fault('Workbook chain length %d for %d bytes' % (len(sects), wb['size']))
        data = b''.join(sector(s) for s in sects)
    for i in range(nsect):
        if fat[i] != FREE and i not in owner: fault('sector %d allocated to nothing' % i)
    return data[:wb['size']]

CELLS = {0x00FD, 0x0203, 0x027E, 0x0205}
def records(data, pos):
    while pos + 4 <= len(data):
        t, n = struct.unpack_from('<HH', data, pos)
        if n > 8224: fault('record %04x at %d: %d bytes' % (t, pos, n))
        yield pos, t, data[pos + 4:pos + 4 + n]
        pos += 4 + n
        if t == 0x000A: return
    fault('substream without EOF')

def sst_strings(recs):
    total, unique = struct.unpack_from('<II', recs[0])
    out, r, buf, pos = [], 0, recs[0], 8
    for _ in range(unique):
        if pos == len(buf):
            r += 1
            if r >= len(recs): fault('SST ends early'); return total, out
            buf, pos = recs[r], 0
        if pos + 3 > len(buf): fault('string header split'); return total, out
        cch, flags = struct.unpack_from('<HB', buf, pos)
        pos += 3
        if flags & 0x0C: fault('rich or phonetic string'); return total, out
        wide, text, left = flags & 1, '', cch
        while True:
            n = min(left, (len(buf) - pos) // (2 if wide else 1))
            part = buf[pos:pos + n * (2 if wide else 1)]
            text += part.decode('utf-16-le' if wide else 'latin-1')
            pos += len(part)
            left -= n
            if left == 0: break
            r += 1
            if r >= len(recs): fault('SST ends inside a string'); return total, out
            buf, wide, pos = recs[r], recs[r][0] & 1, 1
        out.append(text)
    if pos != len(buf) or r != len(recs) - 1: fault('bytes after the last string')
    return total, out

def workbook(data):
    glob = list(records(data, 0))
    if not glob or glob[0][1] != 0x0809 or struct.unpack_from('<H', glob[0][2], 2)[0] != 5:
        return fault('globals BOF')
    sheets = [struct.unpack_from('<I', b)[0] for _, t, b in glob if t == 0x0085]
    kinds = [t for _, t, _ in glob]
    if 0x00FC not in kinds: return fault('no SST')
    i = kinds.index(0x00FC)
    j = i + 1
    while j < len(kinds) and kinds[j] == 0x003C: j += 1
    if kinds[j:] != [0x00FF, 0x000A]: fault('globals after the SST: %r' % kinds[j:])
    total, strings = sst_strings([b for _, _, b in glob[i:j]])
    end = glob[-1][0] + 4
    refs = 0
    for start in sheets:
        if start != end: fault('sheet at %d, previous substream ends at %d' % (start, end))
        recs = list(records(data, start))
        end = recs[-1][0] + 4 + len(recs[-1][2])
        kinds = [t for _, t, _ in recs]
        if recs[0][1] != 0x0809 or struct.unpack_from('<H', recs[0][2], 2)[0] != 0x10: fault('sheet BOF')
        head = kinds[:3] == [0x0809, 0x020B, 0x0055]
        k = 3
        while k < len(kinds) and kinds[k] == 0x007D: k += 1
        if not head or kinds[k] != 0x0200 or kinds[-2:] != [0x023E, 0x000A]:
            fault('sheet record order'); continue
        body = recs[k + 1:-2]
        rows = set()
        r0, r1, c0, c1 = struct.unpack_from('<IIHH', recs[k][2])
        for _, t, b in body:
            if t not in CELLS | {0x0208, 0x00D7}: fault('record %04x among the cells' % t)
            if t in CELLS:
                rw, col = struct.unpack_from('<HH', b)
                rows.add(rw)
                if not (r0 <= rw < r1 and c0 <= col < c1): fault('cell %d,%d outside DIMENSIONS' % (rw, col))
                if t == 0x00FD:
                    refs += 1
                    if struct.unpack_from('<I', b, 6)[0] >= len(strings): fault('string index')
        if rows and (r0, r1) != (min(rows), max(rows) + 1): fault('DIMENSIONS rows')
        # INDEX points at DEFCOLWIDTH and at every DBCELL, each DBCELL back at its first ROW.
        at = {p: t for p, t, _ in recs}
        index = recs[1][2]
        ib_xf = struct.unpack_from('<I', index, 12)[0]
        pointers = list(struct.unpack_from('<%dI' % ((len(index) - 16) // 4), index, 16))
        if at.get(ib_xf) != 0x0055: fault('INDEX misses DEFCOLWIDTH')
        if pointers != [p for p, t, _ in body if t == 0x00D7]: fault('INDEX does not list the DBCELLs')
        for p in pointers:
            if at.get(p) == 0x00D7 and at.get(p - struct.unpack_from('<I', data, p + 4)[0]) != 0x0208:
                fault('DBCELL at %d misses its first ROW' % p)
    if end != len(data): fault('%d bytes after the last sheet' % (len(data) - end))
    if refs != total: fault('SST total %d, cells %d' % (total, refs))

data = container()
if data is not None and not faults:
    workbook(data)
json.dump({"faults": faults}, sys.stdout)
)";
    // The script runs workbook() only when container() returned data and recorded no fault, so
    // record faults never appear beside container faults. records() stops a substream at its EOF
    // record and faults any record longer than 8224 bytes. sst_strings() follows a string split
    // across CONTINUE records, where the low bit of each continuation's first byte gives the width
    // of the rest. The output is always an object with a faults list, possibly empty.
    const QJsonObject result = runPython(script, {path}).object();
    QStringList faults;
    // Faults keep the order in which the script found them.
    for (const QJsonValue &f : result["faults"].toArray())
        faults << f.toString();
    return faults;
}

// Throws std::runtime_error listing every fault joined by "; ", so xlrd never sees a malformed
// file. Otherwise it returns the xlrd view of every sheet.
QJsonDocument readWorkbook(const QString &path) {
    const QStringList faults = workbookFaults(path);
    if (!faults.isEmpty())
        throw std::runtime_error("malformed workbook: " + faults.join(u"; ").toStdString());
    // formatting_info=True makes xlrd load the XF, font and format tables the script indexes.
    // Every row is padded to the sheet's ncols, with empty cells as [0, "", "", False]. A cell
    // counts as bold only when its font has the bold flag and a weight of at least 700.
    static const char script[] = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheets = []
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                row.append([0, "", "", False])
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            row.append([cell.ctype, cell.value, book.format_map[xf.format_key].format_str,
                        bool(font.bold) and font.weight >= 700])
        rows.append(row)
    sheets.append({"name": sh.name, "rows": rows})
json.dump(sheets, sys.stdout)
)";
    // Throws as runPython does if xlrd still cannot open a file that passed the structural walk.
    return runPython(script, {path});
}

// Reads the whole file, or throws std::runtime_error naming the path when it cannot be opened.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // WriteOnly truncates an existing file. A short write fails like a failed open, so the call
    // either writes every byte or throws.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QStringList folderEntries(const QString &path) {
    // The list is sorted by name and leaves out . and .., so an empty folder gives an empty list.
    // A leftover file of any name, hidden or not, shows up when a test compares the list.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Reads column c of the row under the cursor. The caller must keep the cursor before atEnd() and c
// below the row's length, since neither is checked. At failAtRow_ it throws instead; the default
// -1 never matches because the cursor starts at zero.
QVariant MemoryTable::value(int c) const {
    // The cast lets the unsigned cursor be compared with the signed row number.
    if (static_cast<int>(at_) == failAtRow_)
        throw std::runtime_error("veri okunamadı");
    return rows_[at_][c].value_;
}

// Follows the same cursor rule and fails on the same row as value(), so a walk fails on whichever
// of the two it calls first for that row.
QString MemoryTable::displayText(int c) const {
    if (static_cast<int>(at_) == failAtRow_)
        throw std::runtime_error("veri okunamadı");
    return rows_[at_][c].text_;
}
