#!/usr/bin/env bash
# Every benchmark, run to its end on a small generated year, one after the
# other on the server ORVANE_DB_* names, or only the one named: a benchmark
# that breaks fails the suite, not its next measurement. The test suite runs
# each as an entry of its own, on a server of its own, side by side. Their
# figures mean nothing at this size; only their end does.
#
#   bench/benchmarks-small.sh BENCH_DIR [BENCHMARK]
set -euo pipefail
BENCH_DIR=${1:?folder of the benchmarks}
ONLY=${2:-}
STUDENTS=60

# Each benchmark with the options that keep it small: the year's roll, one
# run of each measure, a few payments or rows where it makes its own.
declare -A small=(
  [bench_year_dataset]="--students $STUDENTS"
  [bench_payment_soak]="--cashiers 2 --payments 4 --students 4 --school-students $STUDENTS"
  [bench_payment_replay]="--runs 5 --school-students $STUDENTS"
  [bench_school_setup]="--new-students 50 --school-students $STUDENTS"
  [bench_journal_print]="--school-students $STUDENTS"
  [bench_forms_opening]="--runs 1 --school-students $STUDENTS"
  [bench_student_lists]="--school-students $STUDENTS"
  [bench_duplicates_search]="--runs 1 --school-students $STUDENTS"
  [bench_students_bulk]="--rows 20 --school-students $STUDENTS"
  [bench_list_reading]="--runs 1 --school-students $STUDENTS"
  [bench_payments_list]="--runs 1 --school-students $STUDENTS"
  [bench_fee_reports]="--school-students $STUDENTS"
  [bench_documents_first_page]="--runs 1 --school-students $STUDENTS"
  [bench_expense_statements]="--runs 1 --empty-years 2 --school-students $STUDENTS"
  [bench_workbook_reading]="--scale 0.01"
)

# A benchmark added without its small options would never run here.
if [ -n "$ONLY" ] && [ -z "${small[$ONLY]+set}" ]; then
  echo "ECHEC : aucune taille réduite pour $ONLY (bench/benchmarks-small.sh)" >&2
  exit 1
fi
missing=()
for program in "$BENCH_DIR"/bench_*; do
  name=$(basename "$program")
  [ -f "$program" ] && [ -x "$program" ] && [ -z "${small[$name]+set}" ] && missing+=("$name")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "ECHEC : aucune taille réduite pour ${missing[*]} (bench/benchmarks-small.sh)" >&2
  exit 1
fi

failed=()
names=$(printf '%s\n' "${!small[@]}" | sort)
[ -z "$ONLY" ] || names=$ONLY
for name in $names; do
  echo "=== $name ${small[$name]}"
  started=$SECONDS
  # shellcheck disable=SC2086  # the options are words
  if ! "$BENCH_DIR/$name" ${small[$name]}; then
    failed+=("$name")
    echo "=== ECHEC : $name"
  fi
  echo "=== $name : $((SECONDS - started)) s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "ECHEC : ${failed[*]} ne va pas jusqu'au bout." >&2
  exit 1
fi
[ -n "$ONLY" ] || echo "Les ${#small[@]} bancs d'essai sont allés jusqu'au bout."
