"""Incremental output: every product (a sheet, a picture, a sound, a font file) has a key made from its
list entry and the generator's own source; a product whose key and files are unchanged is not built
again. Files are written atomically and only when their bytes change, files of products that left the
lists are removed, and a file committed under assets/ at an output path always wins over generated art."""

import hashlib
import json
import os

CACHE_NAME = ".asset_gen_cache.json"


def write_atomically(path, data):
    """Writes through a temporary file in the same folder, so a reader never sees a torn file."""
    folder = os.path.dirname(path)
    os.makedirs(folder, exist_ok=True)
    if os.path.isfile(path):
        with open(path, "rb") as handle:
            if handle.read() == data:
                return
    temporary = os.path.join(folder, ".%s.tmp" % os.path.basename(path))
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.replace(temporary, path)


def generator_version(folder):
    """A digest of the generator's own Python files: changing the generator rebuilds everything."""
    digest = hashlib.sha256()
    for name in sorted(os.listdir(folder)):
        if name.endswith(".py") and not name.startswith("test_"):
            with open(os.path.join(folder, name), "rb") as handle:
                digest.update(name.encode() + b"\0" + handle.read())
    return digest.hexdigest()


class BuildCache:
    def __init__(self, output_dir, source_dir, version):
        self.output_dir = output_dir
        self.source_dir = source_dir
        self.version = version
        self.previous = {}
        self.current = {}
        self.built = 0
        self.reused = 0
        self.committed = []
        try:
            with open(os.path.join(output_dir, CACHE_NAME), encoding="utf-8") as handle:
                self.previous = json.load(handle).get("products", {})
        except (OSError, ValueError, AttributeError):
            self.previous = {}

    def _key(self, product):
        text = json.dumps([self.version, product.spec()], ensure_ascii=False, sort_keys=True)
        return hashlib.sha256(text.encode("utf-8")).hexdigest()

    def _is_committed(self, relative):
        return os.path.isfile(os.path.join(self.source_dir, relative))

    def needs_build(self, product):
        """False when a committed file replaces the product or its last build is still current."""
        if any(self._is_committed(f) for f in product.files()):
            self.committed.extend(f for f in product.files() if self._is_committed(f))
            return False
        key = self._key(product)
        old = self.previous.get(product.product_id())
        if (old and old.get("key") == key and old.get("files") == product.files() and
                all(os.path.isfile(os.path.join(self.output_dir, f)) for f in product.files())):
            self.current[product.product_id()] = old
            self.reused += 1
            return False
        return True

    def store(self, product, files):
        """Writes a freshly built product's files ({relative path: bytes}) and records its key."""
        for relative, data in sorted(files.items()):
            write_atomically(os.path.join(self.output_dir, relative), data)
        self.current[product.product_id()] = {"key": self._key(product), "files": product.files()}
        self.built += 1

    def finish(self):
        """Removes outputs no product claims any more and saves the cache."""
        kept = {f for entry in self.current.values() for f in entry["files"]}
        for entry in self.previous.values():
            for relative in entry.get("files", []):
                path = os.path.join(self.output_dir, relative)
                if relative not in kept and not self._is_committed(relative) and os.path.isfile(path):
                    os.remove(path)
        text = json.dumps({"products": self.current}, ensure_ascii=False, indent=1, sort_keys=True)
        write_atomically(os.path.join(self.output_dir, CACHE_NAME), text.encode("utf-8"))
