// The form state a form element gives the form components inside it: client
// side only, no validators, kept after a submit.
//
// The form library is not in the page's entry: few first screens hold a form.
// A screen's loader calls loadFormState before a screen with a form element
// draws; a form element drawn before that waits for it (see ElementNode).

import type { superForm } from 'sveltekit-superforms';

type MakeForm = typeof superForm;

let makeForm: MakeForm | null = null;
let loading: Promise<void> | null = null;

/** Imports the form library once; a failed import is tried again next time. */
export function loadFormState(): Promise<void> {
  return (loading ??= import('sveltekit-superforms').then(
    (module) => {
      makeForm = module.superForm;
    },
    (error: unknown) => {
      loading = null;
      throw error;
    },
  ));
}

export function isFormStateLoaded(): boolean {
  return makeForm !== null;
}

function newForm(make: MakeForm) {
  return make({} as Record<string, unknown>, {
    SPA: true,
    validators: false,
    resetForm: false,
    warnings: { duplicateId: false },
  });
}

export type NodeForm = ReturnType<typeof newForm>;

/** Call during component set-up, once loadFormState has resolved. */
export function createNodeForm(): NodeForm {
  if (makeForm === null) throw new Error('the form library is not loaded yet');
  return newForm(makeForm);
}
