// The npm package as a user gets it: installed from its tarball into an empty project, the
// module imported and the zendrel-calc command run from there, checked against the native
// zendrel-calc. scripts/test-web sets the paths.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const project = process.env.ZENDREL_PACKAGE_PROJECT;
const nativeCalc = process.env.ZENDREL_NATIVE_CALC;
const batch = process.env.ZENDREL_BATCH;
assert.ok(project && nativeCalc && batch, 'run by scripts/test-web');

const installed = createRequire(path.join(project, 'package.json')).resolve('zendrel');
const { calculate, textToNumber, numberToText } = await import(installed);
const command = path.join(project, 'node_modules', '.bin', 'zendrel-calc');

test('calculate gives the window\'s text and the bits', () => {
  const cases = [
    ['the product rounded to 64 bits first', '0.043', '*', '6.9', '0.2967', '3fd2fd21ff2e48e8'],
    ['blanks, trailing text, full width', '  12abc', '+', '０．５', '12.5', '4029000000000000'],
    ['best fit: "²" reads 2', '2²', '+', '0', '22', '4036000000000000'],
    ['division by zero', '1', '/', '0', '1.#INF', '7ff0000000000000'],
    ['the indefinite', '0', '/', '0', '-1.#IND', 'fff8000000000000'],
    ['overflow', '1e308', '*', '10', '1.#INF', '7ff0000000000000'],
    ['three-digit exponent', '1e20', '-', '', '1e+020', '4415af1d78b58c40'],
    ['beyond the BMP reads "??"', '\u{1F600}5', '+', '1', '1', '3ff0000000000000'],
  ];
  for (const [label, x, op, y, text, bits] of cases) {
    assert.deepEqual(calculate(x, op, y), { text, bits }, label);
  }
  // Code page 936 bytes as they are: full-width 1 over 0.
  assert.deepEqual(calculate(new Uint8Array([0xa3, 0xb1]), '/', new Uint8Array([0x30])),
    { text: '1.#INF', bits: '7ff0000000000000' });
});

test('calculate answers the generated batch as the native command does', () => {
  const lines = readFileSync(batch, 'utf8').split('\n').slice(0, 5000).filter((l) => l !== '');
  const requests = lines.map((line) => line.replace(/\r$/, '').split('\t'));
  const expected = execFileSync(nativeCalc, ['--bits'], { input: lines.join('\n') + '\n' })
    .toString().split('\n').slice(0, -1);
  assert.equal(expected.length, requests.length);
  requests.forEach(([x, op, y], i) => {
    const { text, bits } = calculate(x, op, y);
    assert.equal(`${text}\t${bits}`, expected[i], `line ${i + 1}: ${JSON.stringify([x, op, y])}`);
  });
});

test('textToNumber and numberToText', () => {
  assert.equal(textToNumber('1e308') * 10, Infinity);
  assert.equal(textToNumber('－５．５'), -5.5);
  assert.equal(textToNumber(''), 0);
  assert.equal(numberToText(1e20), '1e+020');
  assert.equal(numberToText(textToNumber('0.1') + textToNumber('0.2')), '0.3');
  assert.equal(numberToText(-Infinity), '-1.#INF');
  assert.equal(numberToText(0xfff8000000000000n), '-1.#IND');
});

test('misuse throws', () => {
  assert.throws(() => calculate('1', '%', '2'), RangeError);
  assert.throws(() => calculate(1, '+', '2'), TypeError);
  assert.throws(() => calculate('1', '+', new Uint8Array([0x31])), TypeError);
  assert.throws(() => numberToText('1'), TypeError);
});

// Runs a command line in sh (so that printf can give raw bytes) with the installed command
// and with the native one.
function both(commandLine, input = '') {
  const run = (calc) => spawnSync('sh', ['-c', commandLine.replaceAll('CALC', `'${calc}'`)],
    { input });
  return [run(command), run(nativeCalc)];
}

test('the zendrel-calc command gives the native bytes, messages and statuses', () => {
  const cases = [
    'CALC 0.1 + 0.2',
    'CALC --bits -- -5 "*" 3',
    'CALC --gbk "$(printf \'\\243\\261\')" + 1',
    'CALC "$(printf \'\\243\\261\')" + 1',
    'CALC 1 +',
    'CALC --hex 1 + 2',
    'CALC --version',
    'CALC --help',
    'LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= CALC --help',
    'CALC --bits',
  ];
  const input = '0.043\t*\t6.9\r\n1\t/\t0\n3 + 4\n0\t/\t0';
  for (const line of cases) {
    const [wasm, native] = both(line, input);
    assert.equal(wasm.stdout.toString('latin1'), native.stdout.toString('latin1'), line);
    assert.equal(wasm.stderr.toString('latin1'), native.stderr.toString('latin1'), line);
    assert.equal(wasm.status, native.status, line);
  }
});
