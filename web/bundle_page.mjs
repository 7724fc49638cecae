// Makes the page in one file, which works opened straight from the disk
// (file://), where a page may not load its .wasm files: web/index.html with
// page.js and both modules, their WebAssembly inside them, as inline scripts.
//   node web/bundle_page.mjs FOLDER
// reads FOLDER/lightsource-simd-single.js and FOLDER/lightsource-scalar-single.js
// and writes FOLDER/lightsource.html.
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const folder = process.argv[2];
if (!folder || process.argv.length > 3) {
  console.error('usage: node web/bundle_page.mjs FOLDER');
  process.exit(2);
}

function Read(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch (e) {
    console.error(`bundle_page: ${path}: cannot be read: ${e.message}`);
    process.exit(1);
  }
}

// Text inside a script element ends at the first "</script"; none of ours
// may hold one.
function InlineScript(path) {
  const text = Read(path);
  if (/<\/script/i.test(text)) {
    console.error(`bundle_page: ${path}: holds "</script" and cannot be inlined`);
    process.exit(1);
  }
  return `<script>\n${text}\n</script>`;
}

const page = Read(join(here, 'index.html'));
const tag = '<script src="page.js"></script>';
if (page.split(tag).length !== 2) {
  console.error(`bundle_page: ${join(here, 'index.html')}: no single ${tag}`);
  process.exit(1);
}
const scripts = [
  InlineScript(join(folder, 'lightsource-simd-single.js')),
  InlineScript(join(folder, 'lightsource-scalar-single.js')),
  InlineScript(join(here, 'page.js')),
].join('\n');
const out = join(folder, 'lightsource.html');
// A function as the replacement, so that "$" in the scripts stays as it is.
writeFileSync(`${out}.part`, page.replace(tag, () => scripts));
renameSync(`${out}.part`, out);
